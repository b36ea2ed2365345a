// Dates in typed text and in service answers: the casual English reader and the ISO-8601 reader of
// service text answer for every input (a value or none) and never fail.
#include "fuzz/fuzz_input.h"

#include "core/time/date_time.h"
#include "platform/dateparse/date_parser.h"

#include <QTimeZone>

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace quellory;
    const std::string_view raw(reinterpret_cast<const char *>(data), size);
    if (const auto parsed = DateTime::tryParse(raw))
        (void)parsed->fields();
    const QString text = fuzzing::textOf(data, size);
    (void)DateTime::tryParse(QStringView(text));

    static const DateParser english = DateParser::casualEnglish(false);
    static const DateParser dayFirst = DateParser::casualEnglish(true);
    static const ParsingReference reference =
        ParsingReference::at(QDateTime(QDate(2026, 10, 25), QTime(2, 30), QTimeZone("Europe/London")));
    (size % 2 ? dayFirst : english).parse(text, reference);
    return 0;
}
