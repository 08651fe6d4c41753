# make run   installs what is missing, builds, and opens the viewer on a sample project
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

run: build
	@scripts/run-sample $(BUILD)

check:
	@scripts/check

clean:
	rm -rf build build-*
