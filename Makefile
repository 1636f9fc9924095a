# Thin wrapper around CMake: `make`, `make run`, `make test`, `make clean`,
# the Windows build: `make windows`, `make test-windows`, and `make tsan`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
WIN_BUILD ?= build-win
WIN_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release -DKPX_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake

.PHONY: all build run test clean windows test-windows tsan

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kpx

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Cross-compiled with MinGW-w64; the programs the build runs go through Wine.
$(WIN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(WIN_BUILD) $(WIN_CMAKE_FLAGS)

windows: $(WIN_BUILD)/CMakeCache.txt
	WINEPREFIX=$(abspath $(WIN_BUILD))/wineprefix cmake --build $(WIN_BUILD) -j $(JOBS)

# The Linux protocol tests, driving the Windows engine under Wine.
test-windows: build windows
	tests/run-windows $(BUILD) $(WIN_BUILD) $(JOBS)

# Every test again with ThreadSanitizer; the first data race ends the program that has it,
# so the test that ran it fails.
TSAN_BUILD ?= build-tsan
TSAN_FLAGS = -fsanitize=thread -g
$(TSAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS="$(TSAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(TSAN_FLAGS)"

tsan: $(TSAN_BUILD)/CMakeCache.txt
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

clean:
	rm -rf $(BUILD) $(WIN_BUILD) $(TSAN_BUILD)
