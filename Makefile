# Every target does its own set-up: a fresh Debian 12 machine needs nothing else.
JOBS ?= $(shell nproc)

.PHONY: play test bench fuzz soak deps release asan check-data format format-check clang \
	test-release ci clean art data

deps:
	scripts/install-deps

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

play: release
	build/release/src/voltway $(ARGS)

test: asan
	ctest --preset asan -j $(JOBS)

# What .ci/run runs after `make test`, one target each so a developer runs what CI runs.
# The sources as clang-format writes them.
format-check: deps
	git ls-files '*.cpp' '*.hpp' | xargs clang-format --dry-run -Werror

# Everything (game, tests, benchmarks, tools) built by clang with our warnings as errors.
clang: deps
	cmake --preset clang >/dev/null
	cmake --build --preset clang -j $(JOBS)

# The tests of an optimised build, configured the way a packager does (no preset, the default
# compiler), with our warnings as errors on top.
test-release: deps
	cmake -S . -B build/pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOLTWAY_WERROR=ON >/dev/null
	cmake --build build/pkg -j $(JOBS)
	ctest --test-dir build/pkg -j $(JOBS) --output-on-failure --no-tests=error

ci: test format-check clang test-release

# Every benchmark program, then one table of all their figures.
bench: release
	bench/table.sh build/release

# FUZZ_SECONDS per target (default 60), all targets at once; one table at the end.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run.sh

# 1,000 kills of the store mid-write; an hour of game time per scene of tools/soak_scenes.txt,
# the menu loop and the full monkey,
# SOAK_JOBS at once; one table at the end. SOAK_SECONDS shortens it.
SOAK_SECONDS ?= 3600
SOAK_JOBS ?= $(JOBS)
soak: release asan
	VW_KILL_RUNS=1000 build/asan/tests/test_platform_store --gtest_filter='StoreKill.*'
	SOAK_SECONDS=$(SOAK_SECONDS) SOAK_JOBS=$(SOAK_JOBS) SOAK_MONKEY_BIN=build/asan/src/voltway \
	  tools/soak.sh build/release/src/voltway

# Regenerates every model with Blender (installed here, not by deps), checks it, compares its
# geometry with the committed data/models (Blender's output differs a little run to run) and
# puts it there; a difference fails the target once: commit the new files if it was meant.
art:
	scripts/install-art-deps
	rm -rf build/art/models
	python3 tools/art/make_models.py build/art/models --jobs $(JOBS)
	python3 tools/art/check_models.py build/art/models
	python3 tools/art/check_models.py --compare build/art/models data/models; s=$$?; \
	  mkdir -p data/models && cp -r build/art/models/. data/models/ && \
	  tools/art/contact_sheet.sh data/models docs && exit $$s

# Runs every generator of tools/gen into data/ (scenes, templates, settings, pictures); the
# check_generated test fails when data/ is not what they write.
data:
	python3 tools/gen/check_generated.py --update

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
