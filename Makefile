# One-command set-up: `make play` builds everything and starts the game; `make test` runs
# every test. Both install the Debian packages they need first (scripts/install-deps).
BUILD   ?= build
JOBS    ?= $(shell nproc)
ARGS    ?=

.PHONY: all deps configure build build-asan play test test-asan bench fuzz clean web

all: build

deps:
	scripts/install-deps

configure: deps
	cmake --preset default

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/hymnal $(ARGS)

# Every test: the normal build, again under AddressSanitizer + UBSan, then the browser build in
# headless Chromium, so none of the three can rot unseen.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-asan JOBS=$(JOBS)
	$(MAKE) --no-print-directory test-web JOBS=$(JOBS)

build-asan: deps
	cmake --preset asan
	cmake --build build-asan -j $(JOBS)

test-asan: build-asan
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/hymnal_bench --benchmark_counters_tabular=true
	$(BUILD)/hymnal_import_accuracy
	@if [ -x bench/run-scenes ]; then bench/run-scenes $(BUILD); fi

# The browser build: build-web/hymnal.html with hymnal.js, .wasm, .data (docs/web-build.md).
# Emscripten comes from Debian (scripts/install-web-deps) and the libraries from Debian's
# sources, each built once into build-web/deps (scripts/build-web-deps skips what is built);
# the page's resources are those the desktop build generates.
web: configure
	scripts/install-web-deps
	JOBS=$(JOBS) scripts/build-web-deps
	cmake --build $(BUILD) --target hymnal_resources -j $(JOBS)
	cmake --preset web -DHYMNAL_WEB_RESOURCES=$(abspath $(BUILD))/resources
	cmake --build build-web -j $(JOBS)

# The browser build on http://127.0.0.1:$(PORT)/hymnal.html, with the cross-origin isolation
# headers its threads need.
.PHONY: web-serve test-web
PORT ?= 8080
web-serve: web
	scripts/web-serve build-web $(PORT)

# A scripted run of the browser build in headless Chromium on a phone-sized touch screen;
# screenshots in build-web/test-web/.
test-web: web
	node tests/web/run.mjs build-web

fuzz: deps
	@if [ -x fuzz/run ]; then fuzz/run; else echo "no fuzz targets yet"; fi

clean:
	rm -rf $(BUILD) build-asan build-fuzz
