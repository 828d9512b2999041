# Every target does its own set-up: a fresh Debian 12 machine needs nothing else.
JOBS ?= $(shell nproc)

.PHONY: play test bench deps release asan check-data format clean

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

bench: release
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
