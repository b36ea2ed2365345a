#pragma once

// Stored note documents as the block editor writes them: headings, paragraphs with styled runs, links
// and mentions, to-dos and nested list items, the same for the same length every time.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace quellory {

// The n-th block of a sample document, and the characters of text it holds.
inline nlohmann::ordered_json sampleDocumentBlock(int n, std::size_t *characters = nullptr)
{
    using Json = nlohmann::ordered_json;
    const std::string words = "Notes on the quarterly plan, item " + std::to_string(n) + " with the team ";
    Json delta = Json::array(
        {{{"insert", words}},
         {{"insert", "bold part"}, {"attributes", {{"bold", true}}}},
         {{"insert", " and "}},
         {{"insert", "\xEF\xBF\xBC"},
          {"attributes",
           {{"mention",
             {{"type", "person"},
              {"id", "p" + std::to_string(n % 40)},
              {"name", "Ann"},
              {"triggerType", "at"}}}}}},
         {{"insert", " see "}},
         {{"insert", "the site"}, {"attributes", {{"href", "https://example.com/" + std::to_string(n)}}}}});
    if (characters)
        *characters = words.size() + 9 + 5 + 1 + 5 + 8;
    switch (n % 5) {
    case 0:
        return {{"type", "heading"}, {"data", {{"level", 2}, {"delta", delta}}}};
    case 1:
        return {{"type", "todo_list"}, {"data", {{"delta", delta}, {"checked", n % 2 == 0}}}};
    case 2:
        return {{"type", "bulleted_list"},
                {"children", Json::array({{{"type", "paragraph"}, {"data", {{"delta", delta}}}}})},
                {"data", {{"delta", Json::array({{{"insert", "parent item"}}})}}}};
    default:
        return {{"type", "paragraph"}, {"data", {{"delta", delta}}}};
    }
}

// A document of blocks until it holds at least `characters` of text or has `maxBlocks` blocks.
inline nlohmann::ordered_json sampleDocument(std::size_t characters, int maxBlocks = 1 << 30)
{
    nlohmann::ordered_json blocks = nlohmann::ordered_json::array();
    std::size_t written = 0;
    for (int n = 0; written < characters && n < maxBlocks; ++n) {
        std::size_t held = 0;
        blocks.push_back(sampleDocumentBlock(n, &held));
        written += held;
    }
    return {{"document", {{"type", "page"}, {"children", std::move(blocks)}}}};
}

// A long note as a log kept over months: `blocks` blocks, mostly plain lines, every tenth a block of
// the sample above. Its stored text stays within the most a note's save sends (1,000,000 bytes) up
// to some 7,500 blocks, where a document of sample blocks alone passes it at some 2,500.
inline nlohmann::ordered_json sampleLogDocument(int blocks)
{
    using Json = nlohmann::ordered_json;
    Json children = Json::array();
    for (int n = 0; n < blocks; ++n) {
        if (n % 10 == 0) {
            children.push_back(sampleDocumentBlock(n / 10));
            continue;
        }
        const std::string line = "Line " + std::to_string(n) + ": agreed with the team, next steps noted";
        children.push_back({{"type", "paragraph"}, {"data", {{"delta", Json::array({{{"insert", line}}})}}}});
    }
    return {{"document", {{"type", "page"}, {"children", std::move(children)}}}};
}

} // namespace quellory
