# make demo   set up, build the program and the module, tell the module's life in words, then run
#             the tour scenario and the hub search of team messaging (its Spaces, Messages and
#             Files tabs)
#             (DEMO_ARGS=--trace adds the host's calls and their raw results)
# make test   set up, build and run every test, then again in a sanitizer build
# make bench  build and run the benchmarks
# make fuzz   build the libFuzzer targets with clang and run each for FUZZ_TIME seconds
JOBS       ?= $(shell nproc)
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_TIME  ?= 20
# The import's file limit is 81,920 bytes: inputs up to the largest file it reads.
FUZZ_MAX_LEN ?= 81919
CMAKE_ARGS ?=
DEMO_ARGS  ?=

.PHONY: all setup build build-asan build-fuzz test test-plain test-asan test-fuzz test-format format fuzz demo bench clean

all: build

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLO_SANITIZE=ON -DQUILLO_BENCH=OFF $(CMAKE_ARGS)

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILLO_FUZZ=ON -DBUILD_TESTING=OFF -DQUILLO_BENCH=OFF $(CMAKE_ARGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-plain: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-asan: build-asan
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure

# Only the fuzz targets and what they link are built. New inputs go to a work corpus in the
# build folder; the seeds in fuzz/corpus/<target>/ are only read.
build-fuzz: setup $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz: build-fuzz
	@for t in $(FUZZ_BUILD)/bin/*_fuzz; do \
	  name=$$(basename $$t); seeds=fuzz/corpus/$$name; \
	  work=$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$work; \
	  echo "== $$name ($(FUZZ_TIME) s)"; \
	  log=$(FUZZ_BUILD)/$$name.log; \
	  if $$t -max_total_time=$(FUZZ_TIME) -max_len=$(FUZZ_MAX_LEN) -timeout=10 -artifact_prefix=$(FUZZ_BUILD)/$$name- $$work $$seeds >$$log 2>&1; \
	  then grep -E '^Done [0-9]+ runs' $$log | tail -1; else tail -n 40 $$log; exit 1; fi; \
	done

# A short run of every fuzz target, when clang is there.
test-fuzz:
	@if command -v clang++ >/dev/null 2>&1; then $(MAKE) --no-print-directory fuzz FUZZ_TIME=5; \
	else echo "clang++ not found: fuzz targets not run"; fi

# Every C++ file of ours is in clang-format's shape (.clang-format at the root).
test-format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	@echo "format: clean"

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

test: test-format test-plain test-asan test-fuzz

# Only what the demo runs: the program, the module and their libraries; `make test` and
# `make bench` build the tests and the benchmarks.
demo: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quillo-host
	$(BUILD)/bin/quillo-host $(DEMO_ARGS) demo

bench: build
	cmake --build $(BUILD) -j $(JOBS) --target benches
	@mkdir -p $(BUILD)/bench
	@for b in $(BUILD)/bin/*_bench; do echo "== $$b"; \
	  $$b --benchmark_min_time=0.05 --benchmark_out=$(BUILD)/bench/$$(basename $$b).json \
	    --benchmark_out_format=json || exit 1; done
	@echo "== summary (ours against the reference line of the same program)"
	@python3 scripts/bench_summary.py $(BUILD)/bench/*_bench.json

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
