#include "core/types/enum_table.h"

namespace quellory::detail {

std::string snakeCaseWord(std::string_view camelCase)
{
    std::string word;
    word.reserve(camelCase.size() + 4);
    for (const char c : camelCase) {
        if (c >= 'A' && c <= 'Z') {
            if (!word.empty()) {
                word += '_';
            }
            word += static_cast<char>(c - 'A' + 'a');
        } else {
            word += c;
        }
    }
    return word;
}

bool sameAscii(QStringView text, std::string_view ascii)
{
    return text == QLatin1String(ascii.data(), qsizetype(ascii.size()));
}

} // namespace quellory::detail
