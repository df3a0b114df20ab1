# The two commands a newcomer needs:
#   make run   build everything and start the game from build/run/
#   make test  build everything and run the whole test suite (plus a sanitizer build)
#   make package build the Debian packages project-krv and project-krv-data
#                (build-package/package/*.deb) and check them
#   make package-check  install both on a clean Debian 12, start the game, purge them (root, network)
#   make golden  rewrite the golden runs' hashes after a meant change of behaviour
#   make replays record the stored replays (tests/replays) again after such a change
# Both install missing Debian packages first (as root, or through sudo).

BUILD      ?= build
ASAN_BUILD ?= build-asan
# The packages' build: Debian's games layout and build flags (make package).
PACKAGE_BUILD ?= build-package
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build needs, and the ones only the tests need.
BUILD_PKGS = build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libx11-dev \
             libepoxy-dev libpng-dev zlib1g-dev libfreetype-dev libvorbis-dev \
             libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core \
             libcairo2-dev fonts-league-spartan \
             abcmidi libfluidsynth-dev libebur128-dev fluid-soundfont-gm dpkg-dev file
TEST_PKGS  = xvfb xauth xfonts-base x11-utils libgl1-mesa-dri imagemagick sox espeak-ng vorbis-tools xdotool \
             desktop-file-utils appstream man-db strace libxext-dev clang-14 libclang-rt-14-dev \
             shared-mime-info libfile-mimeinfo-perl libglib2.0-bin python3
# the ones make package needs beside those,
PACKAGE_PKGS = lintian ccache
# and the ones make package-check needs beside all of them.
CHECK_PKGS = debootstrap

# make fuzz: every fuzz target under libFuzzer for FUZZ_SECONDS, FUZZ_JOBS at once.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 1
# make soak: SOAK_FRAMES frames of the whole game with random input.
SOAK_FRAMES  ?= 2000000

.PHONY: run test golden replays build setup setup-test configure bench screenshots measure package package-check fuzz soak clean

run: build
	cd $(BUILD)/run && ./project-krv

test: setup-test build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS) --timeout 300
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKRV_SANITIZE=ON -DKRV_BUILD_BENCH=OFF > /dev/null
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan-suppressions.txt \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS) --timeout 600 -LE gl

# Rewrites the golden runs' frame-by-frame hashes (tests/golden/*.hashes) from
# the game as it is now. Only for a change that is meant to alter behaviour:
# commit the rewritten files with it and say why.
golden: build
	cd $(BUILD) && KRV_GOLDEN_UPDATE=1 SDL_AUDIODRIVER=dummy tests/krv_test_tools --gtest_filter='Runs/Golden.*'

# Records the stored replays (tests/replays/*.krvr) again from their input
# files, with the game as it is now; the same rule as for the golden runs.
replays: build
	cd $(BUILD) && KRV_REPLAYS_UPDATE=1 SDL_AUDIODRIVER=dummy tests/krv_test_replay --gtest_filter='StoredReplays.*'

build: setup configure
	cmake --build $(BUILD) -j$(JOBS)

configure:
	@test -f $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The two .debs, project-krv and project-krv-data, from the install rules
# (cmake/install.cmake) in a build of their own ($(PACKAGE_BUILD)): Debian's
# games layout, dpkg-buildflags' hardening, only what the packages ship
# built; then their checks: contents, readelf, lintian --pedantic, and the
# game started from the unpacked packages (tools/package/).
package: setup-test
	@./tools/setup/install-packages.sh $(PACKAGE_PKGS)
	./tools/package/build-packages.sh $(PACKAGE_BUILD) $(JOBS)

# Both packages on a clean Debian 12: a minimal bookworm made with debootstrap
# in a scratch folder, the .debs installed there with apt-get, the game
# started there from /usr/games under a virtual X server, a replay opened
# through its MIME type, and both purged (tools/package/check-clean-install.sh).
# Needs root and Debian's archive; a few minutes, so not part of make test.
# The pictures and the log go to $(PACKAGE_BUILD)/package/clean-install/.
package-check: package
	@./tools/setup/install-packages.sh $(CHECK_PKGS)
	@if [ "$$(id -u)" = 0 ]; then sudo=""; else sudo=sudo; fi; \
	  $$sudo env KRV_APT_OPTIONS="$(KRV_APT_OPTIONS)" \
	    ./tools/package/check-clean-install.sh $(PACKAGE_BUILD)/package $(PACKAGE_BUILD)/package/clean-install

bench: build
	@for b in $(BUILD)/bench/krv-bench-*; do echo "== $$b"; $$b; done

# The screens as pictures, in build/screenshots/ (see tools/screenshots/take.sh).
screenshots: setup-test build
	./tools/screenshots/take.sh $(BUILD)/run $(BUILD)/screenshots

# Processor use, wakes and memory of the game under a virtual X server, in
# each pacing mode, on the credit screen and in a play (scripted keys), and
# the time from exec to its first frame and first non-black picture.
measure: setup-test build
	./tools/measure/measure.sh $(BUILD)/run 10

# The fuzz targets (fuzz/) built with clang and libFuzzer in $(FUZZ_BUILD),
# run one after another (FUZZ_JOBS=4: four at once); prints each target's
# executions, coverage and findings.
fuzz: setup-test
	@test -f $(FUZZ_BUILD)/CMakeCache.txt || CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRV_FUZZ=ON -DKRV_BUILD_BENCH=OFF > /dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz-targets
	./fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The whole game headless with random input for SOAK_FRAMES frames, the
# world's invariants after every frame and the folder after every run (see
# tools/soak/).
soak: build
	$(BUILD)/run/krv-soak --frames $(SOAK_FRAMES)

setup:
	@./tools/setup/install-packages.sh $(BUILD_PKGS)

setup-test:
	@./tools/setup/install-packages.sh $(BUILD_PKGS) $(TEST_PKGS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD)
