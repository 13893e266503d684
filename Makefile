# make run [FILE]  — install what is missing, build, start the window (FILE is passed on)
# make test        — install what is missing, build, run every test through CTest
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

ifeq (run,$(firstword $(MAKECMDGOALS)))
  RUN_ARGS := $(wordlist 2,$(words $(MAKECMDGOALS)),$(MAKECMDGOALS))
  $(eval $(RUN_ARGS):;@:)
endif

.PHONY: deps configure build run test

deps:
	@bash .ci/deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/parvolin $(RUN_ARGS) $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
