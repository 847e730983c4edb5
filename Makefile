# Puntilinea: every set-up step lives here, so a fresh Debian 12 machine needs only
# `make run` or `make test`.

# Debian packages the build, the tests, the pictures and the screenshots need.
PACKAGES := cmake make g++ pkg-config \
            qt6-base-dev qt6-base-dev-tools libgl-dev \
            fonts-dejavu-core fonts-liberation2 fonts-urw-base35 fonts-dancingscript \
            xvfb xauth imagemagick \
            clang libclang-rt-14-dev

JOBS  ?= $(shell nproc)
CMAKE ?= cmake
FUZZ_SECONDS ?= 60

.PHONY: deps build run test bench fuzz fuzz-run pictures clean

# Install only what is missing; `apt-get update` runs once, and only when something is.
deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi

build: deps
	$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
	$(CMAKE) --build build -j $(JOBS)

run: build
	./build/src/puntilinea

# Tests run under AddressSanitizer and UndefinedBehaviorSanitizer, GUI tests offscreen.
# With clang at hand the engine's fuzzer runs a few seconds first, so that ctest's
# summary stays the last thing printed.
test: deps
	$(CMAKE) -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPUNTILINEA_SANITIZE=ON
	$(CMAKE) --build build-test -j $(JOBS)
	@if command -v clang++ >/dev/null 2>&1; then \
	  $(MAKE) --no-print-directory fuzz-run FUZZ_SECONDS=5; \
	else \
	  echo "clang++ not found: fuzzer skipped"; \
	fi
	cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The engine's libFuzzer target, both directions checked against the rules.
fuzz: deps
	$(MAKE) --no-print-directory fuzz-run

fuzz-run:
	$(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPUNTILINEA_FUZZ=ON
	$(CMAKE) --build build-fuzz -j $(JOBS) --target fuzz-motore
	mkdir -p build-fuzz/corpus
	./build-fuzz/fuzz/fuzz-motore -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	  -artifact_prefix=build-fuzz/ -print_final_stats=1 build-fuzz/corpus fuzz/semi

bench: deps
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build-bench -j $(JOBS)
	cd build-bench && ./bench/run-benchmarks

# Redraws the icons, glyphs and pictures into resources/ (they are committed, so the
# normal build never needs this).
pictures: deps
	$(CMAKE) -S resources/disegna -B build-disegna -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build-disegna -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ./build-disegna/disegna resources

clean:
	rm -rf build build-test build-bench build-fuzz build-disegna
