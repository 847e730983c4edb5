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

.PHONY: deps build run test bench fuzz pictures clean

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
test: deps
	$(CMAKE) -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPUNTILINEA_SANITIZE=ON
	$(CMAKE) --build build-test -j $(JOBS)
	cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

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
