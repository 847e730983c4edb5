# Puntilinea: every set-up step lives here, so a fresh Debian 12 machine needs only
# `make run` or `make test`.

# Debian packages that building and running the window need. libqt6multimedia6 carries
# the sound's back ends (PulseAudio, which PipeWire also serves) as well as the library;
# FFTW and libsndfile are the decoder's transforms and the converter's audio files.
# Qt's translation tools and gettext compile the interface's other languages; the colour
# emoji font draws the emoji a pane may hold.
RUN_PACKAGES := cmake make g++ pkg-config \
                qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n \
                qt6-multimedia-dev libqt6multimedia6 \
                libfftw3-dev libsndfile1-dev \
                qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools gettext \
                fonts-dejavu-core fonts-liberation2 fonts-urw-base35 fonts-dancingscript \
                fonts-noto-color-emoji
# What the tests, the fuzzer, the screenshots and the install checks add.
TEST_PACKAGES := xvfb xauth imagemagick \
                 clang libclang-rt-14-dev \
                 desktop-file-utils appstream shared-mime-info groff-base locales
# What building the Debian packages adds: the packaging tools.
DEB_PACKAGES := debhelper dpkg-dev fakeroot lintian
# What redrawing the pictures adds (the SVG icon).
PICTURE_PACKAGES := qt6-svg-dev

JOBS  ?= $(shell nproc)
CMAKE ?= cmake
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

.PHONY: deps-run deps-test deps-deb build run install uninstall test deb traduzioni bench fuzz fuzz-run pictures clean

# Installs only what is missing; `apt-get update` runs once, and only when something is.
define installa
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps-run:
	$(call installa,$(RUN_PACKAGES))

deps-test:
	$(call installa,$(RUN_PACKAGES) $(TEST_PACKAGES))

deps-deb:
	$(call installa,$(RUN_PACKAGES) $(TEST_PACKAGES) $(DEB_PACKAGES))

# The program and the converter only, without tests or benchmarks; configured once, after
# which the build itself notices any change to the build files.
build: deps-run
	@grep -qs '^PUNTILINEA_TESTS:BOOL=OFF$$' build/CMakeCache.txt || \
	  $(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPUNTILINEA_TESTS=OFF
	$(CMAKE) --build build -j $(JOBS)

run: build
	./build/src/app/puntilinea

# Brings the translations up to date with the sources: new texts join translations/*.ts
# and po/*.po untranslated, texts gone leave them. Then translate what is new (Qt
# Linguist or any editor for the .ts, any PO editor for the .po); `make test` fails
# until every entry is translated.
traduzioni: build
	$(CMAKE) --build build --target update_translations aggiorna_po

# `make install PREFIX=/usr DESTDIR=/tmp/paccetto` stages the tree for a package.
install: build
	DESTDIR="$(DESTDIR)" $(CMAKE) --install build --prefix "$(PREFIX)"

uninstall:
	@test -f build/install_manifest.txt || { echo "Nothing installed from this tree."; exit 1; }
	xargs -d '\n' rm -f -- < build/install_manifest.txt
	rm -f build/install_manifest.txt

# Tests run under AddressSanitizer and UndefinedBehaviorSanitizer, GUI tests offscreen.
# The engine's fuzzer runs a few seconds first, so that ctest's summary stays the last
# thing printed.
test: deps-test
	$(CMAKE) -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DPUNTILINEA_SANITIZE=ON
	$(CMAKE) --build build-test -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-run FUZZ_SECONDS=5
	cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian packages, built from the committed tree (HEAD, not the working files) in a
# scratch copy, with the tests run as the package build runs them; the .deb files stay in
# build-deb/, lintian must find nothing to warn about, and the packages are unpacked into
# a throw-away root and tried there.
DEB_DIR := build-deb
deb: deps-deb
	rm -rf $(DEB_DIR)
	mkdir -p $(DEB_DIR)
	git archive --format=tar --prefix=puntilinea/ HEAD | tar -x -C $(DEB_DIR)
	cd $(DEB_DIR)/puntilinea && DEB_BUILD_OPTIONS="parallel=$(JOBS)" dpkg-buildpackage -us -uc -b
	rm -rf $(DEB_DIR)/puntilinea
	lintian --fail-on error,warning --display-info --pedantic $(DEB_DIR)/*.changes
	tests/pacchetto/verifica.sh $(DEB_DIR)

# The libFuzzer targets: the engine, both directions checked against the rules, and the
# editor's model, its text and line index checked after every edit, undo and redo.
fuzz: deps-test
	$(MAKE) --no-print-directory fuzz-run

fuzz-run:
	$(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DPUNTILINEA_FUZZ=ON
	$(CMAKE) --build build-fuzz -j $(JOBS) --target fuzz-motore fuzz-modello
	mkdir -p build-fuzz/corpus build-fuzz/corpus-modello
	./build-fuzz/fuzz/fuzz-motore -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	  -artifact_prefix=build-fuzz/ -print_final_stats=1 build-fuzz/corpus fuzz/engine/semi
	./build-fuzz/fuzz/fuzz-modello -max_total_time=$(FUZZ_SECONDS) -max_len=2048 \
	  -artifact_prefix=build-fuzz/modello- -print_final_stats=1 build-fuzz/corpus-modello

bench: deps-test
	$(CMAKE) -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build-bench -j $(JOBS)
	cd build-bench && ./bench/run-benchmarks

# Redraws the icons, glyphs and pictures into resources/ (they are committed, so the
# normal build never needs this).
pictures:
	$(call installa,$(RUN_PACKAGES) $(PICTURE_PACKAGES))
	$(CMAKE) -S resources/disegna -B build-disegna -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build-disegna -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ./build-disegna/disegna resources

clean:
	rm -rf build build-test build-bench build-fuzz build-disegna build-deb
