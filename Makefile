# Everything starts here: each target installs what is missing, configures and builds as needed.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run goldens check-sanitize fuzz bench clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Generates the wrappers of the example model into out/.
run: build
	$(BUILD)/wrapgen --model examples/shop.json --out out/

# Rewrites the golden files from the current output; review the result with git diff.
goldens: build
	cd $(BUILD) && WRAPGEN_UPDATE_GOLDENS=1 ctest -j $(JOBS) >/dev/null || true
	git status --short tests/golden

# The whole suite again, built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
check-sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWRAPGEN_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS, from its seed corpus in fuzz/corpus/.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWRAPGEN_BUILD_FUZZ=ON -DWRAPGEN_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS)
	scripts/run-fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

# Release build, then the figures of the README's Performance section.
bench: deps
	@cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWRAPGEN_BUILD_BENCH=ON \
	  -DWRAPGEN_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-release -j $(JOBS)
	bench/run.sh $(BUILD)-release

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(BUILD)-release out
