# The two commands: `make test` and `make demo`. Both install what they need.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60
GENERATOR  := -G Ninja
STATIC_BUILD ?= build-static

# ccache, where installed, shares compiled objects between the builds below
# (and between checkouts: paths are hashed relative to the source folder).
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
GENERATOR += -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# A miss is compiled at once: the headers come from the compiler's own
# dependency file, not from a preprocessor run of ccache's own first.
export CCACHE_DEPEND := 1
# The test programs' precompiled header is rebuilt with a new time in each
# build folder; without these, ccache would compile every test that uses it.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
endif

.PHONY: all deps build test unit-tests asan-tests tsan-tests fuzz-tests fuzz static-checks demo soak bench clean

all: build

# `make test` checks the packages once for all of its stages (SKIP_DEPS=1).
deps:
	@[ -n "$(SKIP_DEPS)" ] || scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

unit-tests: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer,
# the desktop program and its end-to-end tests included. The sanitizer options
# (halt on the first report, exit code, leak suppressions) come with the tests
# from tests/CMakeLists.txt.
asan-tests: deps
	cmake -S . -B $(ASAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	  -DVZ_SANITIZE=address,undefined -DVZ_BUILD_BENCH=OFF -DVZ_BUILD_GUI=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure

# The engine's finder thread and the bot cycle under ThreadSanitizer.
tsan-tests: deps
	cmake -S . -B $(TSAN_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
	  -DVZ_SANITIZE=thread -DVZ_BUILD_BENCH=OFF -DVZ_BUILD_GUI=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target engine_tests app_tests
	ctest --test-dir $(TSAN_BUILD) -j $(JOBS) -L '^(engine|app)$$' --output-on-failure

# Each libFuzzer target for a bounded time over its kept corpus, one per core
# at a time. Only the fuzz programs are built: the tools and the program are
# built and tested by the stages before.
FUZZ_TARGETS := $(basename $(notdir $(wildcard fuzz/*_fuzz.cpp)))
fuzz-tests: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVZ_FUZZ=ON -DVZ_SANITIZE=address,undefined \
	  -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF -DVZ_BUILD_GUI=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	JOBS=$(JOBS) scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz:
	$(MAKE) fuzz-tests FUZZ_SECONDS=300

# clang-tidy (.clang-tidy) and cppcheck over our own sources; any finding fails.
static-checks: deps
	JOBS=$(JOBS) scripts/static-checks $(STATIC_BUILD)

# The stages of `make test`, in order; the first that fails ends the run.
# Each reports how long it took. The static checks run beside the others at
# idle priority (scripts/test-stages says why).
TEST_STAGES := unit-tests asan-tests tsan-tests fuzz-tests static-checks

test: deps
	@MAKE="$(MAKE)" scripts/test-stages $(TEST_STAGES)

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(STATIC_BUILD)
