# make run   - install what is missing, build Release, start the game
# make test  - install what is missing, sanitizer builds, all tests
# make bench - Release build of the benchmarks under bench/
# make web   - the phone build: build/web/dist, a folder any static host serves
# make serve-web - serves build/web/dist on http://127.0.0.1:8080/
# make web-test  - make web, the unit tests under node, the page in headless Chromium

JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
RUN_ARGS ?=
# The real-window tests (label "window") depend on an X server that a loaded
# machine may start too slowly; they alone get one more try.
CTEST_RETRY ?= --repeat until-pass:2

.PHONY: run test bench setup release asan tsan format clean web serve-web web-test web-syntax

# emcc's JavaScript tools need Debian's acorn, which a Node.js from outside
# Debian does not look for.
WEB_ENV := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

setup:
	@scripts/setup

release: setup
	@cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DRUNMAT_TESTS=OFF -DRUNMAT_BENCH=ON >/dev/null
	@cmake --build build/release -j $(JOBS)

run: release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  build/release/bin/runmat $(RUN_ARGS); \
	else \
	  echo "runmat: no display found, running the headless game"; \
	  build/release/bin/runmat --headless $(RUN_ARGS); \
	fi

bench: release

# Clang: at -O0 with the sanitizers it compiles this code in about half of
# GCC's time (two thirds for the TSan subset). The release build stays on GCC.
SANITIZER_COMPILERS := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

asan: setup
	@cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Sanitize -DRUNMAT_SANITIZE=address $(SANITIZER_COMPILERS) >/dev/null
	@cmake --build build/asan -j $(JOBS)

# The network client and the engine's main-thread hand-over use threads; their tests also run under TSan.
tsan: setup
	@if [ -d tests/net ]; then \
	  cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Sanitize -DRUNMAT_SANITIZE=thread -DRUNMAT_NET_ONLY=ON -DRUNMAT_BENCH=OFF $(SANITIZER_COMPILERS) >/dev/null && \
	  cmake --build build/tsan -j $(JOBS) && \
	  (cd build/tsan && ctest -L 'net|threads' -j $(JOBS) --output-on-failure); \
	fi

# The web build's sources through the web compiler (a syntax pass; the full
# web build and its browser check are make web-test).
web-syntax: setup
	@JOBS=$(JOBS) scripts/web-syntax

test: asan tsan web-syntax
	@cd build/asan && ctest -j $(JOBS) --output-on-failure --timeout 600 -LE window
	@cd build/asan && ctest -j $(JOBS) --output-on-failure --timeout 600 -L window $(CTEST_RETRY)

# The libraries are built once from Debian's sources into build/web-deps; the
# native build supplies the config resource.
web: release
	@scripts/setup-web
	@JOBS=$(JOBS) scripts/web-deps
	@$(WEB_ENV) emcmake cmake -S . -B build/web $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DRUNMAT_WEB_ASSETS=$(CURDIR)/build/release/assets >/dev/null
	@$(WEB_ENV) cmake --build build/web -j $(JOBS)
	@echo "web: build/web/dist is ready; copy it to any static web host"

serve-web: web
	@node scripts/web-serve.js build/web/dist 8080

# Under node the tests of threads, second processes and special files cannot
# run (a page has one thread and no processes; node's file system has no
# FIFOs or devices for the wasm side): the label "threads" and these.
WEB_TEST_SKIP := LoggingWhileAnotherThreadSwapsTheLoggersIsSafe|ARewardRaisedOnAnotherThreadRunsOnTheMainThreadAtTheNextFrame|SaveKillTest|RegularFileTest.RefusesEverythingElseWithAReason|AssetFolder.SpecialFilesNameNothingAndAreReported

web-test: web
	@$(WEB_ENV) emcmake cmake -S . -B build/web-tests $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DRUNMAT_WEB_TESTS=ON -DRUNMAT_WEB_ASSETS=$(CURDIR)/build/release/assets >/dev/null
	@$(WEB_ENV) cmake --build build/web-tests -j $(JOBS)
	@cd build/web-tests && ctest -j $(JOBS) -LE 'threads|window' -E '$(WEB_TEST_SKIP)' --output-on-failure --timeout 300
	@scripts/web-check

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
