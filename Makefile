# make run [FILE]  — install what is missing, build, start the window (FILE is passed on)
# make test        — install what is missing, build, run every test through CTest, run the
#                    engine, naming, platform, shell and CLI tests again under ASan and UBSan,
#                    check the layers' include rules, run the concurrency tests under
#                    ThreadSanitizer (make test-tsan),
#                    then a short fuzzing run of a fixed number of inputs (about two minutes);
#                    CTest also installs into a scratch DESTDIR and runs the desktop validators
# make fuzz [FUZZ_SECONDS=N] — build the fuzz targets with clang and run them for N seconds in all
# make install [PREFIX=/usr/local] [DESTDIR=…] — build and install the programs, their manual
#                    pages, completion, desktop entry, icon and AppStream metadata
# make package     — build a Debian package, ./parvolin_VERSION_ARCH.deb (apt-get install ./parvolin_*.deb)
BUILD   ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
PACKAGE_BUILD ?= build-package
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

ifeq (run,$(firstword $(MAKECMDGOALS)))
  RUN_ARGS := $(wordlist 2,$(words $(MAKECMDGOALS)),$(MAKECMDGOALS))
  $(eval $(RUN_ARGS):;@:)
endif

.PHONY: deps configure build run test check-layers test-main test-asan test-tsan fuzz fuzz-build fuzz-check install package

deps:
	@bash .ci/deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/parvolin $(RUN_ARGS) $(ARGS)

# Every input that ever failed a fuzzer is also replayed by the regression tests in both builds.
test: check-layers test-main test-asan test-tsan fuzz-check

# The include rules of the layers, which the targets cannot enforce (all see the project root).
check-layers:
	@python3 .ci/check-layers.py

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPV_SANITIZE=ON -DPV_BUILD_APP=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# Only the tests of many files read at once and of the tables their threads share: the window
# and the other test programs are not built here.
test-tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPV_TSAN=ON -DPV_BUILD_APP=OFF >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target concurrency_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --output-on-failure -j $(JOBS) -L concurrency_tests

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" \
	  -DPV_BUILD_FUZZ=ON -DPV_BUILD_APP=OFF -DPV_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pv_fuzz_tag pv_fuzz_naming pv_fuzz_cli pv_fuzz_seeds

fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-check: fuzz-build
	@bash fuzz/run.sh $(FUZZ_BUILD) --check

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Its own Release build under /usr, without the tests; the package is copied next to this file.
package: deps
	@cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BUILD_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr $(PACKAGE_FLAGS) >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@rm -f $(PACKAGE_BUILD)/parvolin_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	cp $(PACKAGE_BUILD)/parvolin_*.deb .
