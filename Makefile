# make run   installs what is missing, builds the viewer and the sample writers
#            only, and opens the viewer on a sample project
# make test  installs what is missing, builds, and runs every test
#
# make check sanitizers over the whole suite, then the fuzz targets
#
# SANITIZE=address,undefined (or thread) builds in a separate tree.

SANITIZE ?=
JOBS ?= $(shell nproc)
ifeq ($(SANITIZE),)
BUILD ?= build
else
BUILD ?= build-$(subst $(comma),-,$(SANITIZE))
endif
comma := ,

.PHONY: all deps configure build run test check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DLITHOSCAN_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# What only the tests use: VTK's own reader checks our VTK files, Xvfb
# runs the screenshot checks (ImageMagick takes the pictures), pdftoppm looks
# at printed pages.
TEST_PACKAGES = python3-vtk9 xvfb xauth imagemagick poppler-utils

test: build
	@scripts/install-deps $(TEST_PACKAGES)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# The viewer (with its help pages) and the two programs that write the
# sample: no test binary is built before the window appears.
RUN_TARGETS = lithoscan write_sample write_sample_project

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	@scripts/run-sample $(BUILD)

check:
	@scripts/check

clean:
	rm -rf build build-*
