# Thin wrapper around CMake: `make play` and `make test` are the two commands of the README.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
# ccache, when the machine has it, keeps rebuilds in several checkouts cheap.
LAUNCHER   ?= $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
PLAYER     ?= $(shell getent passwd "$$(id -un)" | cut -d: -f5 | cut -d, -f1 | grep . || id -un)

PROGRAMS   := Vt4471 VtEvent SETUP Worldgen

.PHONY: all build programs deps test play asan-test bench fuzz clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The programs alone: what `make play` needs, without the tests' packages.
programs: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

# The packages of the tests; configuring again afterwards finds the ones just installed.
deps:
	scripts/install-deps.sh

test: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 600

play: programs
	scripts/prepare-game.sh $(BUILD) game "$(PLAYER)"
	cd game && $(abspath $(BUILD))/Vt4471 $(PLAYER)

asan-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVT_SANITIZE=ON $(LAUNCHER)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) --timeout 900

# Release builds of the benchmarks and of what they run, then every figure beside its floor; bench/run.sh
# names the variables that change the sizes. Not part of `make test`.
bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVT_BENCH=ON $(LAUNCHER)
	cmake --build build-bench -j $(JOBS) --target benchmarks
	bench/run.sh build-bench

# libFuzzer on every parser target, one after the other, FUZZ_SECONDS each (clang only). New inputs
# collect in $(FUZZ_BUILD)/fuzz/found/<target>, crashes in $(FUZZ_BUILD)/fuzz/crash-<target>-*.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_TARGETS ?= $(filter-out replay_main,$(basename $(notdir $(wildcard fuzz/*.cpp))))

fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVT_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	set -e; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/fuzz/found/$$t; \
	  echo "== $$t"; \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/fuzz/crash-$$t- $(FUZZ_BUILD)/fuzz/found/$$t fuzz/corpus/$$t; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench $(FUZZ_BUILD)
