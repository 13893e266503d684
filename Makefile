# make run [FILE]  — install what is missing, build, start the window (FILE is passed on)
# make test        — install what is missing, build, run every test through CTest, then run the
#                    engine, naming, platform, shell and CLI tests again under ASan and UBSan
# make fuzz [FUZZ_SECONDS=N] — build the fuzz targets with clang and run them for N seconds in all
BUILD   ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

ifeq (run,$(firstword $(MAKECMDGOALS)))
  RUN_ARGS := $(wordlist 2,$(words $(MAKECMDGOALS)),$(MAKECMDGOALS))
  $(eval $(RUN_ARGS):;@:)
endif

.PHONY: deps configure build run test test-main test-asan fuzz

deps:
	@bash .ci/deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/parvolin $(RUN_ARGS) $(ARGS)

# The fuzzers run on their own (make fuzz); every input that ever failed them is replayed by the
# regression tests in both builds.
test: test-main test-asan
# The same inputs on every run, so a result does not hang on chance.
fuzz: FUZZ_SEED ?= 1

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPV_SANITIZE=ON -DPV_BUILD_APP=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" \
	  -DPV_BUILD_FUZZ=ON -DPV_BUILD_APP=OFF -DPV_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pv_fuzz_tag pv_fuzz_naming pv_fuzz_cli pv_fuzz_seeds
	@FUZZ_SEED=$(FUZZ_SEED) bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
