# Thin wrapper: every target installs what it needs first.
BUILD_DIR ?= build
GENERATOR ?= Ninja

.PHONY: deps configure build test run bench fuzz package clean

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) --parallel

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --parallel 2

run: build
	@if [ -x $(BUILD_DIR)/local_app ]; then \
		exec $(BUILD_DIR)/local_app; \
	else \
		echo "kelvo: the desktop program is not built yet; the wage rules and their tests are (make test)."; \
	fi

# The Debian package (build/kelvo_<version>_amd64.deb) with its dependencies declared.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: build
	$(BUILD_DIR)/kelvo_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/kelvo_gui_bench

# A short libFuzzer run of every target (FUZZ_SECONDS each), seeded with the examples.
FUZZ_SECONDS ?= 30
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G $(GENERATOR) -DKELVO_FUZZ=ON -DBUILD_TESTING=OFF \
		-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=address,undefined,fuzzer-no-link"
	cmake --build build-fuzz --target case_fuzz text_fuzz
	mkdir -p build-fuzz/corpus/case build-fuzz/corpus/text
	cp examples/*.json build-fuzz/corpus/case/
	build-fuzz/case_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=8192 build-fuzz/corpus/case
	build-fuzz/text_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=256 build-fuzz/corpus/text

clean:
	rm -rf $(BUILD_DIR)
