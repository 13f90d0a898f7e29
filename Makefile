# Top-level entry: `make run` sets everything up and plays, `make test` sets everything up and runs every test.
.PHONY: deps configure build run run-dev test sanitize-configure sanitize fuzz fuzz-check fuzz-run bench clean

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

deps:
	./scripts/install-deps.sh

configure: deps
	cmake --preset default

build: configure
	cmake --build --preset default -j $(JOBS)

# In a window where there is a display; elsewhere a minute of headless autoplay that ends with its report.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		./build/default/app/velmoor $(ARGS); \
	else \
		echo "no display: playing a minute of headless autoplay"; \
		./build/default/app/velmoor --headless --autoplay --seconds 60 $(ARGS); \
	fi

# The same against the local development server (tools/devserver), which stops when the game ends.
run-dev: build
	./scripts/run-with-devserver.sh $(ARGS)

test: build
	ctest --preset default -j $(JOBS)

# clang's address and undefined-behaviour sanitizers over everything, the libFuzzer harnesses of fuzz/
# included: the tests, then one replay of each harness's seeds and saved findings (fuzz_replay.<name>).
# A build tree that an older checkout configured with another compiler cannot switch to clang in place.
sanitize-configure: deps
	@if [ -f build/sanitize/CMakeCache.txt ] && \
		! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build/sanitize/CMakeCache.txt; then \
		echo "build/sanitize was configured with another compiler: configuring it afresh with clang"; \
		rm -rf build/sanitize; \
	fi
	cmake --preset sanitize

sanitize: sanitize-configure
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The harnesses alone, in the same build: fuzz-check replays them, fuzz-run fuzzes each for SECONDS
# seconds, at most FUZZ_JOBS (default 4) side by side.
fuzz: sanitize-configure
	cmake --build --preset sanitize -j $(JOBS) --target velmoor_fuzzers

fuzz-check: fuzz
	ctest --preset sanitize -j $(JOBS) -R '^fuzz_replay\.'

SECONDS ?= 60
fuzz-run: fuzz
	./scripts/fuzz-run.sh $(SECONDS)

bench: build
	status=0; for b in build/default/bench/bench_*; do echo "== $$b"; GALLIUM_NOOP=1 $$b || status=1; done; exit $$status

clean:
	rm -rf build
