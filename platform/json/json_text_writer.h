#pragma once

// Writes compact JSON piece by piece into one UTF-8 text, byte for byte as dumpJsonUtf8 writes the
// same values, for a writer that walks a structure of its own rather than building a Json copy of
// it first. The caller writes the punctuation between pieces with raw(). (Defined in json.cpp,
// beside the dump it must equal.)

#include "platform/json/json.h"

#include <memory>
#include <string>
#include <string_view>

namespace quellory {

class JsonTextWriter {
public:
    JsonTextWriter();
    JsonTextWriter(const JsonTextWriter &) = delete;
    JsonTextWriter &operator=(const JsonTextWriter &) = delete;
    ~JsonTextWriter();

    void raw(std::string_view text) { m_text.append(text); }
    // The key of an object entry and its colon.
    void key(std::string_view key);
    // Throws JsonWriteError for non-finite doubles, like dumpJsonUtf8 (with part of `value`
    // written: the text is then of no use).
    void value(const Json &value);
    // A string value, quoted and escaped.
    void string(std::string_view text);
    // The text written so far; the writer is spent afterwards.
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
    // Appends to m_text.
    std::unique_ptr<nlohmann::detail::serializer<Json>> m_serializer;
};

} // namespace quellory
