# The two commands that matter: `make run` and `make test`. Both install
# what is missing first (scripts/setup.sh, idempotent).
BUILD_DIR ?= build
SAN_DIR ?= build-san
CLANG_FORMAT ?= clang-format-14
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build run check test test-main test-sanitized format \
	format-check demo bench screenshot install clean

# `cmake -S . -B DIR` with Ninja and ccache where installed, looked up when the
# recipe runs (after setup has installed them). A folder configured before
# keeps the generator of its cache: cmake refuses to switch.
configure_in = cmake -S . -B $(1) \
	$$([ -f $(1)/CMakeCache.txt ] || ! command -v ninja >/dev/null || echo -G Ninja) \
	$$(! command -v ccache >/dev/null || \
		echo -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

all: build

setup:
	@./scripts/setup.sh

configure: setup
	$(call configure_in,$(BUILD_DIR)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORMICOR_WERROR=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/formicor

# The everyday loop: the Linux build and its tests, nothing else.
check: test-main

test: format-check test-main test-sanitized test-windows

test-main: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Every C and C++ file of the tree as .clang-format has it; any difference
# fails. `make format` rewrites them.
FORMAT_FILES = git ls-files -z --cached --others --exclude-standard '*.c' '*.cpp' '*.h'

format-check: setup
	$(FORMAT_FILES) | xargs -0 $(CLANG_FORMAT) --dry-run --Werror

format: setup
	$(FORMAT_FILES) | xargs -0 $(CLANG_FORMAT) -i

# The core, the runner, the colonies and their tests again, built with
# clang++ (the second compiler, warnings as errors) under AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails.
test-sanitized: setup
	$(call configure_in,$(SAN_DIR)) -DCMAKE_BUILD_TYPE=Debug -DFORMICOR_SANITIZE=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DFORMICOR_BUILD_APP=OFF -DFORMICOR_BUILD_BENCH=OFF -DFORMICOR_WERROR=ON $(CMAKE_FLAGS)
	cmake --build $(SAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
		ctest --test-dir $(SAN_DIR) --output-on-failure -j $(JOBS)

# The 32-bit Windows build (MinGW-w64, no Qt) in build-win32 and its tests
# under Wine, including the runner's output against the Linux build's.
.PHONY: test-windows
test-windows: build
	./tests/windows/run_windows_tests.sh $(BUILD_DIR) build-win32 $(JOBS)

demo: build
	$(BUILD_DIR)/bin/formicor-run --frames 3000 --every 500 --seed 1 $(BUILD_DIR)/bin/*.so

bench: build
	$(BUILD_DIR)/bin/formicor-bench

screenshot:
	BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) ./scripts/screenshot.sh

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR)
