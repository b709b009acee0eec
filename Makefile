# The two commands: `make test` and `make demo`. Both install what they need.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 15
GENERATOR  := -G Ninja

.PHONY: all deps build test unit-tests asan-tests fuzz-tests fuzz demo soak bench clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

unit-tests: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
asan-tests: deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	  -DVZ_SANITIZE=address,undefined -DVZ_BUILD_BENCH=OFF -DVZ_BUILD_GUI=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure

# Each libFuzzer target for a bounded time over its kept corpus.
fuzz-tests: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVZ_FUZZ=ON -DVZ_SANITIZE=address,undefined \
	  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF -DVZ_BUILD_GUI=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz:
	$(MAKE) fuzz-tests FUZZ_SECONDS=300

test: unit-tests asan-tests fuzz-tests

demo: build
	scripts/demo $(BUILD)

# Half an hour of play on a private display, memory sampled (SOAK_MINUTES).
soak: build
	scripts/soak $(BUILD)

# The Google Benchmark programs, then our parts beside their peers (OpenCV,
# Tesseract, an) in a build of its own; writes docs/performance.md.
bench: build
	scripts/run-benchmarks $(BUILD)
	scripts/install-bench-deps
	cmake -S . -B $(BUILD)-bench $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DVZ_BENCH_PEERS=ON \
	  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_GUI=OFF
	cmake --build $(BUILD)-bench -j $(JOBS) --target peer_compare zindy
	scripts/write-performance-report $(BUILD)-bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
