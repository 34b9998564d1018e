# Everything starts here: each target installs what is missing, configures and builds as needed.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Every build folder that a target below makes, each named after BUILD: make clean removes them all.
BUILD_DIRS = $(BUILD) $(BUILD)-sanitize $(BUILD)-without-simdjson $(BUILD)-fuzz $(BUILD)-fuzz-without-simdjson \
  $(BUILD)-release $(BUILD)-baseline $(WINDOWS_BUILD)

PREFIX ?= /usr/local

.PHONY: all deps test-deps install configure build test run goldens check-sanitize test-without-simdjson fuzz bench windows test-windows bench-wine wine-start dist clean

all: build

# The build's packages (the compiler, cmake, ninja, the few libraries), and everything else that the
# suite, the Windows build, fuzzing, the benchmark and the release archives need.
deps:
	@scripts/install-deps.sh build

test-deps:
	@scripts/install-deps.sh test

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# $(call run_ctest,ARGS) runs ctest in the current folder and leaves its exit status in $$status. ctest
# lists the skipped tests without their reasons: tests/skip_reasons.py prints them from its JUnit
# file, after the run. (ctest comes first, so that variables set before the call are its
# environment.)
run_ctest = ctest --output-on-failure -j $(JOBS) $(1) --output-junit "$$PWD/Testing/junit.xml"; \
  status=$$?; [ ! -f Testing/junit.xml ] || python3 $(CURDIR)/tests/skip_reasons.py Testing/junit.xml
test: test-deps build
	cd $(BUILD) && $(call run_ctest); exit $$status

# Builds everything and installs it into PREFIX: the tool, the libraries, their headers and CMake
# package, the manual page, the completion, the schema, and the README, docs/ and the examples in
# share/doc/wrapgen/.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Generates the wrappers of the example model into out/. Only the tool is built, not the tests.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target wrapgen
	$(BUILD)/wrapgen --model examples/shop.json --out out/

# Rewrites the golden files from the current output; review the result with git diff.
goldens: test-deps build
	cd $(BUILD) && WRAPGEN_UPDATE_GOLDENS=1 ctest -j $(JOBS) >/dev/null || true
	git status --short tests/golden

# The whole suite again, built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer.
check-sanitize: test-deps
	@cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWRAPGEN_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $(call run_ctest); exit $$status

# The model loader's tests in a build without simdjson, under the sanitizers:
# there the checking reader reads every file.
test-without-simdjson: test-deps
	@cmake -S . -B $(BUILD)-without-simdjson -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWRAPGEN_SANITIZE=ON \
	  -DWRAPGEN_FAST_MODEL_READER=OFF >/dev/null
	@cmake --build $(BUILD)-without-simdjson -j $(JOBS) --target unit_tests
	cd $(BUILD)-without-simdjson && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 $(call run_ctest,-R '^ModelFile\.'); exit $$status

# Each libFuzzer target for FUZZ_SECONDS, from its seed corpus in fuzz/corpus/; then the model file
# target again in a build without simdjson, whose one reader reads every file.
FUZZ_SECONDS ?= 60
fuzz: test-deps
	@cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWRAPGEN_BUILD_FUZZ=ON -DWRAPGEN_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS)
	scripts/run-fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)
	@cmake -S . -B $(BUILD)-fuzz-without-simdjson -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DWRAPGEN_BUILD_FUZZ=ON -DWRAPGEN_BUILD_TESTS=OFF -DWRAPGEN_FAST_MODEL_READER=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz-without-simdjson -j $(JOBS) --target fuzz_model_file
	scripts/run-fuzzers.sh $(BUILD)-fuzz-without-simdjson $(FUZZ_SECONDS) fuzz_model_file

# Release build, then the figures of docs/performance.md; with BASELINE="REV ..." also against the
# tool of each earlier revision REV, built once in $(BUILD)-baseline/.
BASELINE ?=
bench: test-deps
	@cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DWRAPGEN_BUILD_BENCH=ON \
	  -DWRAPGEN_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD)-release -j $(JOBS)
	@tools=""; for rev in $(BASELINE); do tool=$$(scripts/build-baseline.sh $$rev $(BUILD)-baseline) || exit 1; \
	  tools="$$tools $$tool"; done; echo bench/run.sh $(BUILD)-release$$tools; bench/run.sh $(BUILD)-release $$tools

# The Windows build, cross-built with MinGW-w64: wrapgen.exe and the two DLLs with their import
# libraries in build-windows/, and the suite, which runs under Wine. Its simdjson, for the fast model
# reader, is built from Debian's sources into build-windows/deps/ with the other libraries for the
# target (scripts/cross-deps.sh).
WINDOWS_BUILD := $(BUILD)-windows
WINDOWS_TOOLCHAIN := $(CURDIR)/cmake/toolchains/mingw-w64-x86_64.cmake
WINDOWS_DEPS := $(CURDIR)/$(WINDOWS_BUILD)/deps
windows: test-deps
	@scripts/cross-deps.sh $(WINDOWS_TOOLCHAIN) $(WINDOWS_DEPS)
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_PREFIX_PATH=$(WINDOWS_DEPS) -DWRAPGEN_FAST_MODEL_READER=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# Wine, quiet: a prefix of its own, made before the tests start (making one prints a few lines even
# with WINEDEBUG=-all), no Mono or Gecko prompts. Its server and services are started up front with
# their output dropped, so that a program starts in a tenth of a second and no service holds a
# test's output open; the server is stopped at the end.
export WINEPREFIX := $(CURDIR)/$(WINDOWS_BUILD)/wineprefix
export WINEDEBUG := -all
export WINEDLLOVERRIDES := mscoree,mshtml=
# Wine runs the Windows build's x86-64 programs only on an x86-64 machine; elsewhere (arm64) the
# Windows build is cross-built and checked as far as that goes, and what would run under Wine is
# reported as not run.
ARCH := $(shell dpkg --print-architecture 2>/dev/null || uname -m)
WINE_RUNS := $(filter amd64,$(ARCH))
NOT_RUN := NOT RUN on $(ARCH): Wine cannot run the Windows build's x86-64 programs here
wine-start: test-deps
ifneq ($(WINE_RUNS),)
	@[ -f $(WINEPREFIX)/system.reg ] || wineboot -i >/dev/null 2>&1 </dev/null
	@wineserver -k >/dev/null 2>&1; wineserver -w  # one left running or still ending: gone first
	@wineserver -p >/dev/null 2>&1 </dev/null
	@wineboot >/dev/null 2>&1 </dev/null
endif

# Now and then Wine ends a program as it starts, with no output (WINEDEBUG=-all) and no test of
# ours run: seen once in about ten whole runs of the suite on a loaded machine. A test that fails is
# therefore run once more; a fault of wrapgen's fails both runs.
test-windows: windows wine-start
ifneq ($(WINE_RUNS),)
	cd $(WINDOWS_BUILD) && $(call run_ctest,--repeat until-pass:2); wineserver -k; exit $$status
else
	@echo "make test-windows: the Windows build was cross-built; its tests were $(NOT_RUN)"
endif

# The Windows tool's load of a 10,000-table model under Wine against the Linux tool's, both of the
# same build type, on two processors (bench/wine-load.sh).
bench-wine: build windows wine-start
ifneq ($(WINE_RUNS),)
	bench/wine-load.sh $(BUILD) $(WINDOWS_BUILD)/wrapgen.exe
else
	@echo "make bench-wine: the Windows tool was cross-built; its load was $(NOT_RUN)"
endif

# Release archives in dist/, from the build and the Windows build, and the NuGet package made from
# the Windows archive; then each checked unpacked.
DIST := $(CURDIR)/dist
dist: test-deps build windows wine-start
	@rm -rf $(DIST)
	@cd $(BUILD) && cpack -B $(DIST) >/dev/null
	@cd $(WINDOWS_BUILD) && cpack -B $(DIST) >/dev/null
	@rm -rf $(DIST)/_CPack_Packages
	@scripts/make-nupkg.sh $(DIST)
	@ls $(DIST)
ifneq ($(WINE_RUNS),)
	wine="$$(sed -n 's/^WRAPGEN_WINE:FILEPATH=//p' $(WINDOWS_BUILD)/CMakeCache.txt)"; \
	  scripts/check-dist.sh $(DIST) $(WINDOWS_TOOLCHAIN) "$$wine" $(CURDIR)/$(BUILD) && \
	  scripts/check-nupkg.sh $(DIST) "$$wine" $(CURDIR)/$(BUILD)/wrapgen; status=$$?; wineserver -k; exit $$status
else
	@echo "make dist: the checks of the Windows programs under Wine were $(NOT_RUN)"
	scripts/check-dist.sh $(DIST) $(WINDOWS_TOOLCHAIN) "" $(CURDIR)/$(BUILD)
	scripts/check-nupkg.sh $(DIST) "" $(CURDIR)/$(BUILD)/wrapgen
endif

# The build folders, the fuzzers' findings (scripts/run-fuzzers.sh), and what run and dist wrote.
clean:
	rm -rf $(BUILD_DIRS) build-fuzz-findings out dist
