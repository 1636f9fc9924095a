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
      ASSERT_EQ(Shell("DESTDIR=" + Root() + " " KPX_CMAKE " --install " + Build + " --prefix " +
                          Prefix + " --component " + component,
                      &out),
                0)
          << out;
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
                      out.File("ECO.dat"),
                  &log),
            0)
      << log;
  EXPECT_EQ(ReadAll(out.File("ECO.dat")), ReadAll(Path("lib/kpx/ECO.dat")));
  EXPECT_EQ(ReadAll(out.File("ECO/ECONames.txt")), ReadAll(Path("lib/kpx/ECO/ECONames.txt")));
}

TEST_F(Installed, ThePlayerStartedThroughItsLinkPlaysAgainstTheEngineBesideTheRealFile) {
  std::string out;
  ASSERT_EQ(
      Shell("printf 'e4\\nquit\\n' | " + Path("bin/kpx-play") + " --ascii --level depth 2", &out),
      0)
      << out;
  EXPECT_NE(out.find("KPX plays "), std::string::npos) << out;
  EXPECT_NE(out.find("(book)"), std::string::npos) << out;
}

TEST_F(Installed, TheAnnotatorStartedThroughItsLinkAnnotatesWithTheEngineBesideTheRealFile) {
  std::string out;
  ASSERT_EQ(
      Shell("printf '1. e4 e5 2. Nf3 *\\n' | " + Path("bin/kpx-annotate") + " --depth 2 --quiet -",
            &out),
      0)
      << out;
  EXPECT_NE(out.find("[Annotator \"KPX\"]"), std::string::npos) << out;
  EXPECT_NE(out.find("2. Nf3 {[%eval "), std::string::npos) << out;
}

TEST_F(Installed, TheDataLiesInTheSharedFolderWithLinksFromTheProgramFolder) {
  // The book and its names are the same on every architecture: share/kpx holds them, and
  // the program folder, where the engine and the player look, links to them.
  for (const char* file : {"ECO.dat", "ECO/ECONames.txt"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path(std::string("share/kpx/") + file))))
        << file;
    const std::string link = Path(std::string("lib/kpx/") + file);
    ASSERT_TRUE(fs::is_symlink(link)) << file;
    EXPECT_EQ(fs::canonical(link), fs::canonical(Path(std::string("share/kpx/") + file))) << file;
  }
}

TEST_F(Installed, TheManPagesNameTheFoldersOfThisInstallation) {
  for (const char* page : {"kpx", "kpx-play"}) {
    std::string text;
    ASSERT_EQ(Shell("gzip -dc " + Path(std::string("share/man/man6/") + page + ".6.gz"), &text), 0)
        << page;
    EXPECT_NE(text.find(".I " + Prefix + "/lib/kpx/ECO/ECONames.txt"), std::string::npos) << text;
    EXPECT_NE(text.find(Prefix + "/share/kpx/ECO/ECONames.txt"), std::string::npos) << text;
    EXPECT_EQ(text.find("/usr/lib/kpx"), std::string::npos) << text;
    EXPECT_EQ(text.find('@'), std::string::npos) << "a placeholder left in " << page;
    EXPECT_NE(text.find("KPX " KPX_VERSION), std::string::npos) << page;
  }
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
                      " -P " + Build + "/packaging/uninstall.cmake",
                  &log),
            0)
      << log;
  std::vector<std::string> left;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Root()))
    left.push_back(entry.path().string().substr(Root().size()));
  std::sort(left.begin(), left.end());
  const std::vector<std::string> expected = {"/usr",
                                             "/usr/local",
                                             "/usr/local/bin",
                                             "/usr/local/lib",
                                             "/usr/local/lib/kpx",
                                             "/usr/local/lib/kpx/mybook.dat",
                                             "/usr/local/share",
                                             "/usr/local/share/man",
                                             "/usr/local/share/man/man6"};
  EXPECT_EQ(left, expected);
}

// The package as dpkg would unpack it: the programs in one folder with links to the book
// in /usr/share/kpx, the commands as relative links in /usr/games, Debian's own documents,
// and its size as dpkg counts it.
TEST(Package, HoldsTheProgramFolderTheSharedDataTheGameLinksManPagesAndDebianDocuments) {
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
  for (const char* entry :
       {"-rwxr-xr-x root/root ./usr/lib/kpx/kpx", "-rwxr-xr-x root/root ./usr/lib/kpx/kpx-book",
        "-rwxr-xr-x root/root ./usr/lib/kpx/kpx-play",
        "-rwxr-xr-x root/root ./usr/lib/kpx/kpx-annotate",
        "lrwxrwxrwx root/root ./usr/lib/kpx/ECO.dat -> ../../share/kpx/ECO.dat",
        "lrwxrwxrwx root/root ./usr/lib/kpx/ECO/ECONames.txt -> "
        "../../../share/kpx/ECO/ECONames.txt",
        "-rw-r--r-- root/root ./usr/share/kpx/ECO.dat",
        "-rw-r--r-- root/root ./usr/share/kpx/ECO/ECONames.txt",
        "lrwxrwxrwx root/root ./usr/games/kpx -> ../lib/kpx/kpx",
        "lrwxrwxrwx root/root ./usr/games/kpx-book -> ../lib/kpx/kpx-book",
        "lrwxrwxrwx root/root ./usr/games/kpx-play -> ../lib/kpx/kpx-play",
        "lrwxrwxrwx root/root ./usr/games/kpx-annotate -> ../lib/kpx/kpx-annotate",
        "-rw-r--r-- root/root ./usr/share/man/man6/kpx.6.gz",
        "-rw-r--r-- root/root ./usr/share/man/man6/kpx-book.6.gz",
        "-rw-r--r-- root/root ./usr/share/man/man6/kpx-play.6.gz",
        "-rw-r--r-- root/root ./usr/share/man/man6/kpx-annotate.6.gz",
        "-rw-r--r-- root/root ./usr/share/doc/kpx/copyright",
        "-rw-r--r-- root/root ./usr/share/doc/kpx/changelog.gz",
        "-rw-r--r-- root/root ./usr/share/doc/kpx/README.md.gz"})
    EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry << "\n"
                                                                               << contents;
  // The links of `make install` stay out of the package.
  EXPECT_EQ(contents.find("./usr/bin/"), std::string::npos) << contents;

  // Installed-Size as dpkg-gencontrol counts it: every file and link in whole KiB rounded
  // up, 1 KiB for every folder. Links count as links: CPack once counted the files they
  // point to, and the package claimed nearly twice its size.
  long long kib = 0;
  const std::regex sized(R"(^(\S)\S* \S+ +(\d+) \S+ \S+ \./(.*?)(?: -> (.*))?$)");
  std::istringstream listing(contents);
  for (std::string line; std::getline(listing, line);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, sized)) << line;
    if (m[3].length() == 0) continue;  // the root of the tree
    const long long bytes = m[1] == "l"   ? (long long)m[4].length()
                            : m[1] == "d" ? 1
                                          : std::stoll(m[2]);
    kib += (bytes + 1023) / 1024;
  }
  std::string size;
  ASSERT_EQ(Shell("dpkg-deb --field " + deb + " Installed-Size", &size), 0);
  EXPECT_EQ(std::stoll(size), kib) << contents;

  // The man pages name the package's own folders.
  std::string page;
  ASSERT_EQ(Shell("dpkg-deb --fsys-tarfile " + deb +
                      " | tar -xOf - ./usr/share/man/man6/kpx.6.gz"
                      " | gzip -dc",
                  &page),
            0);
  EXPECT_NE(page.find(".I /usr/lib/kpx/ECO.dat"), std::string::npos) << page;

  std::string depends;
  ASSERT_EQ(Shell("dpkg-deb --field " + deb + " Depends", &depends), 0);
  EXPECT_NE(depends.find("libc6 "), std::string::npos) << depends;
  EXPECT_NE(depends.find("libstdc++6 "), std::string::npos) << depends;
}

}  // namespace
