# Thin wrapper: every target installs what it needs first.
BUILD_DIR ?= build
GENERATOR ?= Ninja

.PHONY: deps configure build test run bench clean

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

bench: build
	$(BUILD_DIR)/kelvo_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/kelvo_gui_bench

clean:
	rm -rf $(BUILD_DIR)
