# Everything starts here: each target installs what is missing, configures and builds as needed.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run goldens clean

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

clean:
	rm -rf $(BUILD) out
