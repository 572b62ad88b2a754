#include "kelvo/export/errors.h"

#include "kelvo/atomic_file.h"
#include "kelvo/types.h"

namespace kelvo::exports {

// Stops at the first output that same_file matches with the case file. Without a case file there
// is nothing to protect and every output passes.
void refuse_case_file(const std::optional<std::filesystem::path>& case_file,
                      const std::vector<std::filesystem::path>& outputs) {
    if (!case_file) return;
    for (const auto& output : outputs)
        if (same_file(*case_file, output))
            throw ValidationError(path_text(output) + ": 저장파일 자신이므로 내보낼 수 없습니다 — 다른 파일 이름을 고르세요");
}

}  // namespace kelvo::exports
