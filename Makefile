# The two commands that matter: `make run` and `make test`. Both install
# what is missing first (scripts/setup.sh, idempotent).
BUILD_DIR ?= build
SAN_DIR ?= build-san
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all setup configure build run test test-main test-sanitized demo bench screenshot install clean

all: build

setup:
	@./scripts/setup.sh

configure: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFORMICOR_WERROR=ON $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/formicor

test: test-main test-sanitized test-windows

test-main: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The core, the runner, the colonies and their tests again, under
# AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
test-sanitized: setup
	cmake -S . -B $(SAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DFORMICOR_SANITIZE=ON \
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
