# Thin wrapper: every target installs what it needs first.
BUILD_DIR ?= build
GENERATOR ?= Ninja

.PHONY: deps configure build test test-sanitized run bench fuzz package clean windows test-windows guide-images

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) --parallel

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --parallel 2
	$(MAKE) test-sanitized
	@if bash scripts/windows/build-deps --print >/dev/null 2>&1; then \
		KELVO_WINDOWS_WINDOW_REQUIRED=OFF $(MAKE) test-windows; \
	else \
		echo "test-windows: skipped: the Windows dependency prefix is not built (make windows builds it once, about an hour)"; \
	fi

# The whole test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (any finding fails the run). Tests that only drive other programs (LibreOffice, the
# package and install checks, the cross compiler, clang's syntax check) are left to the run above.
SANITIZED_DIR ?= build-sanitized
SANITIZE_FLAGS = -O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all -Wno-maybe-uninitialized
test-sanitized: deps
	cmake -S . -B $(SANITIZED_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(SANITIZED_DIR) --parallel --target kelvo_base_tests kelvo_rules_tests kelvo_case_tests kelvo_ooxml_tests kelvo_export_tests kelvo_tool_tests kelvo_gui_tests kelvo_gui_controller_tests
	cd $(SANITIZED_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure --parallel 2 -E 'LibreOffice|InstallTree|Package\.|WindowsCode|Clang\.'

run: build
	@if [ -x $(BUILD_DIR)/local_app ]; then \
		exec $(BUILD_DIR)/local_app; \
	else \
		echo "kelvo: the desktop program is not built yet; the wage rules and their tests are (make test)."; \
	fi

# The user guide's pictures (docs/guide-images/), made by the screenshot tool from an example
# on a 1366×768 screen under Xvfb and reduced to 256 colours; commit them with the guide.
GUIDE_IMAGES = menu.png step1.png date-popup.png step5-amounts.png step6-calendar.png step6-report.png \
	export-hwpx.png recovery-question.png
guide-images: build
	rm -rf $(BUILD_DIR)/guide-shots
	QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1366x768x24' \
		$(BUILD_DIR)/kelvo_screenshots $(BUILD_DIR)/guide-shots examples/school-year-vacations.json
	mkdir -p docs/guide-images
	for f in $(GUIDE_IMAGES); do /usr/bin/convert $(BUILD_DIR)/guide-shots/$$f -strip -colors 256 PNG8:docs/guide-images/$$f; done

# The Debian package (build/kelvo_<version>_amd64.deb) with its dependencies declared.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

bench: build
	$(BUILD_DIR)/kelvo_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/kelvo_gui_bench

# A short libFuzzer run of every target (FUZZ_SECONDS each), seeded with the examples,
# the template sources, the packed templates, the case files that once went wrong and the
# shipped wage-standard files.
# An input that runs longer than FUZZ_INPUT_SECONDS is a finding (a hang), not a stall.
FUZZ_SECONDS ?= 30
FUZZ_INPUT_SECONDS ?= 10
FUZZ_TARGETS = case_fuzz text_fuzz hwpx_fuzz worklog_fuzz standards_fuzz
fuzz: deps build
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -G $(GENERATOR) -DKELVO_FUZZ=ON -DBUILD_TESTING=OFF -DKELVO_GUI=OFF \
		-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=address,undefined,fuzzer-no-link"
	cmake --build build-fuzz --target $(FUZZ_TARGETS)
	mkdir -p $(addprefix build-fuzz/corpus/,$(FUZZ_TARGETS))
	cp examples/*.json tests/fixtures/cases/*.json build-fuzz/corpus/case_fuzz/
	cp standards/*.json build-fuzz/corpus/standards_fuzz/
	for f in templates/hwpx/*/Contents/section0.xml; do cp "$$f" "build-fuzz/corpus/hwpx_fuzz/$$(echo "$$f" | md5sum | cut -c1-8).xml"; done
	cp $(BUILD_DIR)/templates/*.hwpx build-fuzz/corpus/hwpx_fuzz/
	{ printf '\000'; cat $(BUILD_DIR)/templates/근무상황부.xlsx; } > build-fuzz/corpus/worklog_fuzz/whole.xlsx
	cd templates/xlsx/근무상황부 && i=1 && for f in $$(find . -type f | sed 's|^\./||' | LC_ALL=C sort); do \
		{ printf "\\$$(printf %03o $$i)"; cat "$$f"; } > ../../../build-fuzz/corpus/worklog_fuzz/part$$i; i=$$((i+1)); done
	build-fuzz/case_fuzz -artifact_prefix=build-fuzz/ -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_INPUT_SECONDS) -max_len=8192 build-fuzz/corpus/case_fuzz
	build-fuzz/text_fuzz -artifact_prefix=build-fuzz/ -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_INPUT_SECONDS) -max_len=256 build-fuzz/corpus/text_fuzz
	build-fuzz/hwpx_fuzz -artifact_prefix=build-fuzz/ -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_INPUT_SECONDS) -max_len=65536 build-fuzz/corpus/hwpx_fuzz
	build-fuzz/worklog_fuzz -artifact_prefix=build-fuzz/ -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_INPUT_SECONDS) -max_len=65536 build-fuzz/corpus/worklog_fuzz
	build-fuzz/standards_fuzz -artifact_prefix=build-fuzz/ -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_INPUT_SECONDS) -max_len=8192 build-fuzz/corpus/standards_fuzz

# The Windows program, cross-built with mingw-w64 from Debian's source packages (the
# dependency prefix is built once into ~/.cache/kelvo/ and reused): build-windows/ holds
# kelvo-<version>-win64.zip and kelvo-<version>-win64-setup.exe.
windows: deps
	bash scripts/windows/build

# The Windows build under Wine: core tests, the tool against the Linux build, the window.
test-windows: deps
	bash scripts/windows/test

clean:
	rm -rf $(BUILD_DIR)
