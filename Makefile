# Thin wrapper around CMake: `make`, `make run`, `make play`, `make test`, `make clean`,
# the faster builds `make pgo` and `make native` (see below),
# the checked build `make checked` (node assertions over a short bench),
# the Windows build: `make windows`, `make test-windows`, the sanitizer suites
# `make asan` and `make tsan`, and the fuzzers: `make fuzz` (FUZZ_SECONDS each) and
# `make fuzz-check` (the seed corpus once, as a regression run); installing:
# `make install` (PREFIX, DESTDIR), `make uninstall`, `make package` (a Debian package)
# and `make windows-zip`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
WIN_BUILD ?= build-win
WIN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DKPX_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake

.PHONY: all build run play test readline gtest clean windows test-windows asan tsan fuzz fuzz-check pgo native \
  install uninstall package windows-zip checked

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: readline $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kpx

play: build
	./$(BUILD)/kpx-play

# Debian packages the build needs beyond the compiler: GNU readline for kpx-play's prompt,
# and GoogleTest for the tests. Run as root, as in CI, make installs a missing one;
# otherwise it names the package. A build folder configured before GoogleTest was there is
# configured again, so that the tests are built.
READLINE_HEADER ?= /usr/include/readline/readline.h
GTEST_HEADER ?= /usr/include/gtest/gtest.h
define need_package
	@[ -e $(1) ] || { \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null; then \
	    apt-get update -qq && apt-get install -y -qq $(2); \
	  else \
	    echo "$(3) is missing; install it with: sudo apt-get install $(2)" >&2; \
	    exit 1; \
	  fi; }
endef

readline:
	$(call need_package,$(READLINE_HEADER),libreadline-dev,GNU readline)

gtest:
	$(call need_package,$(GTEST_HEADER),libgtest-dev,GoogleTest)

test: readline gtest $(BUILD)/CMakeCache.txt
	@[ -d $(BUILD)/tests/CMakeFiles/test-app.dir ] || cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The programs and the default book into PREFIX/lib/kpx, with links in PREFIX/bin;
# DESTDIR, when given, is put in front of every path. `make uninstall` (with the same
# DESTDIR) removes what the last install wrote, as listed in $(BUILD)/install_manifest.txt.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -P $(BUILD)/packaging/uninstall.cmake

# $(BUILD)/kpx_VERSION_ARCH.deb: the same files under /usr/lib/kpx, links in /usr/games.
package: build
	cd $(BUILD) && cpack -G DEB

# Profile-guided build in its own folder: an instrumented build runs kpx-bench, and the
# programs are built again from that profile (3 to 5% faster searches than `make`).
PGO_BUILD ?= build-pgo
PGO_DATA = $(abspath $(PGO_BUILD))/profile
pgo:
	rm -rf $(PGO_DATA)
	cmake -S . -B $(PGO_BUILD) -DCMAKE_BUILD_TYPE=Release -DKPX_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="-fprofile-generate -fprofile-update=single -fprofile-dir=$(PGO_DATA)" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-generate"
	cmake --build $(PGO_BUILD) -j $(JOBS)
	$(PGO_BUILD)/kpx-bench > /dev/null
	cmake -S . -B $(PGO_BUILD) -DCMAKE_EXE_LINKER_FLAGS="" \
	  -DCMAKE_CXX_FLAGS="-fprofile-use -fprofile-dir=$(PGO_DATA) -fprofile-partial-training -Wno-missing-profile"
	cmake --build $(PGO_BUILD) -j $(JOBS)

# For this machine's processor only (the programs may not run on another one).
NATIVE_BUILD ?= build-native
native:
	cmake -S . -B $(NATIVE_BUILD) -DCMAKE_BUILD_TYPE=Release -DKPX_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS="-march=native"
	cmake --build $(NATIVE_BUILD) -j $(JOBS)

# The checked build in its own folder: every search node asserts at its exit that the key
# equals a fresh hash, the piece sets a fresh count, and that the position and the move
# stack are as it found them (engine/nodecheck.h); the short benches must keep their node
# counts. Release builds compile the assertions out.
CHECKED_BUILD ?= build-checked
CHECKED_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
$(CHECKED_BUILD)/CMakeCache.txt:
	cmake -S . -B $(CHECKED_BUILD) $(CHECKED_FLAGS) -DKPX_CHECKED=ON

checked: $(CHECKED_BUILD)/CMakeCache.txt
	cmake --build $(CHECKED_BUILD) -j $(JOBS) --target kpx-bench
	cd $(CHECKED_BUILD) && ctest --output-on-failure -R '^bench-signature'

# Cross-compiled with MinGW-w64; the programs the build runs go through Wine.
$(WIN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(WIN_BUILD) $(WIN_CMAKE_FLAGS)

windows: $(WIN_BUILD)/CMakeCache.txt
	WINEPREFIX=$(abspath $(WIN_BUILD))/wineprefix cmake --build $(WIN_BUILD) -j $(JOBS)

# $(WIN_BUILD)/kpx-VERSION-windows-x86-64.zip: one folder with the programs and the book.
windows-zip: windows
	cd $(WIN_BUILD) && cpack -G ZIP

# The Linux protocol tests, driving the Windows engine under Wine.
test-windows: build windows-zip
	tests/run-windows $(BUILD) $(WIN_BUILD) $(JOBS)

# The whole test suite again under the sanitizers, in folders of their own. The protocol
# tests drive the engine of the same folder, so the engine runs sanitized too. The first
# report ends the program that has it, and a report from any process a test started
# fails that test (see tests/CMakeLists.txt).
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
ASAN_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g
TSAN_FLAGS = -fsanitize=thread -g
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:exitcode=66:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=66 \
  TSAN_OPTIONS=halt_on_error=1:exitcode=66:second_deadlock_stack=1

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Release -DKPX_SANITIZED=ON \
	  -DCMAKE_CXX_FLAGS="$(ASAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(ASAN_FLAGS)"

$(TSAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Release -DKPX_SANITIZED=ON \
	  -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(TSAN_FLAGS)"

asan: readline gtest $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900

tsan: readline gtest $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900

# libFuzzer targets (clang), built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Each runs FUZZ_SECONDS on a working corpus seeded from tests/fuzz/corpus/; a crash
# stops it and leaves the input as crash-* in $(FUZZ_BUILD).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_TARGETS = commands position
$(FUZZ_BUILD)/CMakeCache.txt:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Release -DKPX_TESTS=OFF \
	  -DKPX_FUZZ=ON

fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	set -e; cd $(FUZZ_BUILD); for t in $(FUZZ_TARGETS); do \
	  mkdir -p corpus-$$t; \
	  $(SANITIZER_ENV) ./fuzz-$$t -max_total_time=$(FUZZ_SECONDS) -timeout=20 \
	    -rss_limit_mb=2048 -print_final_stats=1 corpus-$$t $(CURDIR)/tests/fuzz/corpus/$$t; \
	done

# Every input of the seed corpus once (the inputs of past findings among them): the same
# result on every run.
fuzz-check: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	set -e; cd $(FUZZ_BUILD); for t in $(FUZZ_TARGETS); do \
	  $(SANITIZER_ENV) ./fuzz-$$t -runs=0 -timeout=60 $(CURDIR)/tests/fuzz/corpus/$$t; \
	done

clean:
	rm -rf $(BUILD) $(WIN_BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(PGO_BUILD) $(NATIVE_BUILD) \
	  $(CHECKED_BUILD)
