// The installed programs as users get them: an install into a scratch DESTDIR, run
// through the links a user types, and the file list of the Debian package.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "testutil/engine_process.h"

namespace {

namespace fs = std::filesystem;

const std::string Build = KPX_BUILD_DIR;
const std::string Prefix = "/usr/local";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a shell command; its standard output goes to out, the exit code comes back.
int Shell(const std::string& command, std::string* out = nullptr) {
  TTempDir scratch;
  const std::string file = scratch.File("out");
  const int status = std::system((command + " >" + file + " 2>&1").c_str());
  if (out) *out = ReadAll(file);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// What `make install` writes, component by component: each component keeps its own
// manifest, so the one of the user's own `make install` stays as it was.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* component : {"programs", "links"}) {
      std::string out;
      ASSERT_EQ(Shell("DESTDIR=" + Root() + " " KPX_CMAKE " --install " + Build +
                    " --prefix " + Prefix + " --component " + component, &out), 0) << out;
    }
  }
  // The scratch folder without its final '/', as DESTDIR.
  std::string Root() const {
    std::string dir = root.File("");
    dir.pop_back();
    return dir;
  }
  std::string Path(const std::string& below) const { return Root() + Prefix + "/" + below; }

  TTempDir root;
};

TEST_F(Installed, TheEngineStartedThroughItsLinkAnswersAndPlaysFromTheBookBesideTheRealFile) {
  ASSERT_EQ(fs::read_symlink(Path("bin/kpx")), "../lib/kpx/kpx");
  EngineProcess engine(Path("bin/kpx"));
  std::string banner;
  ASSERT_TRUE(engine.ReadLine(banner));
  EXPECT_EQ(banner, "KPX " KPX_VERSION " UCI by Tevmil");
  engine.Send("uci");
  ASSERT_FALSE(engine.ReadUntil("uciok").empty());

  // Not a word about the book in bin/, where the link lies, nor a search: a book move.
  engine.Send("debug on");
  engine.Send("go depth 3");
  const std::vector<std::string> lines = engine.ReadUntil("bestmove");
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(HasLineStarting(lines, "info string Book contains ")) << lines.front();
  EXPECT_FALSE(HasLineStarting(lines, "info depth"));
  engine.Send("quit");
  EXPECT_EQ(engine.WaitExit(), 0);
}

TEST_F(Installed, TheBookToolStartedThroughItsLinkWritesTheSameBookAsTheBuild) {
  TTempDir out;
  std::string log;
  ASSERT_EQ(Shell(Path("bin/kpx-book") + " -e " KPX_SOURCE_DIR "/data/openings.txt -o " +
                out.File("ECO.dat"), &log), 0) << log;
  EXPECT_EQ(ReadAll(out.File("ECO.dat")), ReadAll(Path("lib/kpx/ECO.dat")));
  EXPECT_EQ(ReadAll(out.File("ECO/ECONames.txt")), ReadAll(Path("lib/kpx/ECO/ECONames.txt")));
}

TEST_F(Installed, ThePlayerStartedThroughItsLinkPlaysAgainstTheEngineBesideTheRealFile) {
  std::string out;
  ASSERT_EQ(Shell("printf 'e4\\nquit\\n' | " + Path("bin/kpx-play") + " --ascii --level depth 2",
                  &out), 0) << out;
  EXPECT_NE(out.find("KPX plays "), std::string::npos) << out;
  EXPECT_NE(out.find("(book)"), std::string::npos) << out;
}

TEST_F(Installed, TheAnnotatorStartedThroughItsLinkAnnotatesWithTheEngineBesideTheRealFile) {
  std::string out;
  ASSERT_EQ(Shell("printf '1. e4 e5 2. Nf3 *\\n' | " + Path("bin/kpx-annotate") + " --depth 2 --quiet -", &out), 0)
      << out;
  EXPECT_NE(out.find("[Annotator \"KPX\"]"), std::string::npos) << out;
  EXPECT_NE(out.find("2. Nf3 {[%eval "), std::string::npos) << out;
}

TEST_F(Installed, UninstallRemovesTheListedFilesAndOnlyTheFoldersLeftEmpty) {
  // The manifest form: one installed path a line, without DESTDIR.
  TTempDir scratch;
  std::ofstream manifest(scratch.File("manifest"));
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Root()))
    if (!entry.is_directory() || entry.is_symlink())
      manifest << entry.path().string().substr(Root().size()) << "\n";
  manifest.close();
  // Someone else's file keeps the program folder, but not its emptied ECO folder.
  std::ofstream(Path("lib/kpx/mybook.dat")) << "not the install's\n";

  std::string log;
  ASSERT_EQ(Shell("DESTDIR=" + Root() + " " KPX_CMAKE " -DMANIFEST=" + scratch.File("manifest") +
                " -P " + Build + "/packaging/uninstall.cmake", &log), 0) << log;
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Root()))
    left.push_back(entry.path().string().substr(Root().size()));
  std::sort(left.begin(), left.end());
  const std::vector<std::string> expected = {"/usr", "/usr/local", "/usr/local/bin",
      "/usr/local/lib", "/usr/local/lib/kpx", "/usr/local/lib/kpx/mybook.dat",
      "/usr/local/share", "/usr/local/share/man", "/usr/local/share/man/man6"};
  EXPECT_EQ(left, expected);
}

// The package as dpkg would unpack it: the programs and the book in one folder, the
// commands as relative links in /usr/games, and Debian's own documents.
TEST(Package, HoldsTheProgramFolderTheGameLinksManPagesAndDebianDocuments) {
  TTempDir out;
  std::string log;
  ASSERT_EQ(Shell("cd " + Build + " && " KPX_CPACK " -G DEB -B " + out.File(""), &log), 0) << log;
  std::string arch;
  ASSERT_EQ(Shell("dpkg --print-architecture", &arch), 0);
  arch.erase(arch.find_last_not_of("\n") + 1);
  const std::string deb = out.File("kpx_" KPX_VERSION "_" + arch + ".deb");
  ASSERT_TRUE(fs::exists(deb)) << log;

  std::string contents;
  ASSERT_EQ(Shell("dpkg-deb --contents " + deb, &contents), 0) << contents;
  // "mode owner size date time path" becomes "mode owner path".
  std::vector<std::string> entries;
  const std::regex field(R"(^(\S+ \S+) +\d+ \S+ \S+ (.*)$)");
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);)
    entries.push_back(std::regex_replace(line, field, "$1 $2"));
  for (const char* entry : {
           "-rwxr-xr-x root/root ./usr/lib/kpx/kpx",
           "-rwxr-xr-x root/root ./usr/lib/kpx/kpx-book",
           "-rwxr-xr-x root/root ./usr/lib/kpx/kpx-play",
           "-rwxr-xr-x root/root ./usr/lib/kpx/kpx-annotate",
           "-rw-r--r-- root/root ./usr/lib/kpx/ECO.dat",
           "-rw-r--r-- root/root ./usr/lib/kpx/ECO/ECONames.txt",
           "lrwxrwxrwx root/root ./usr/games/kpx -> ../lib/kpx/kpx",
           "lrwxrwxrwx root/root ./usr/games/kpx-book -> ../lib/kpx/kpx-book",
           "lrwxrwxrwx root/root ./usr/games/kpx-play -> ../lib/kpx/kpx-play",
           "lrwxrwxrwx root/root ./usr/games/kpx-annotate -> ../lib/kpx/kpx-annotate",
           "-rw-r--r-- root/root ./usr/share/man/man6/kpx.6.gz",
           "-rw-r--r-- root/root ./usr/share/man/man6/kpx-book.6.gz",
           "-rw-r--r-- root/root ./usr/share/man/man6/kpx-play.6.gz",
           "-rw-r--r-- root/root ./usr/share/man/man6/kpx-annotate.6.gz",
           "-rw-r--r-- root/root ./usr/share/doc/kpx/copyright",
           "-rw-r--r-- root/root ./usr/share/doc/kpx/changelog.gz"})
    EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end())
        << entry << "\n" << contents;
  // The links of `make install` stay out of the package.
  EXPECT_EQ(contents.find("./usr/bin/"), std::string::npos) << contents;

  std::string depends;
  ASSERT_EQ(Shell("dpkg-deb --field " + deb + " Depends", &depends), 0);
  EXPECT_NE(depends.find("libc6 "), std::string::npos) << depends;
  EXPECT_NE(depends.find("libstdc++6 "), std::string::npos) << depends;
}

}  // namespace
