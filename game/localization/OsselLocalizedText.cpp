/*
 * Turns a key into finished label text in a fixed order: the manager fills the values in, the
 * bracketed suffixes are collected and replaced by their forms, and the case change comes last.
 * The static lookup needs no component and can be used alone. For a component, Start runs Init
 * first, which caches both labels and decides between them, and UpdateText then writes to the
 * chosen one.
 */
#include "game/localization/OsselLocalizedText.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/PluralizationSuffix.h"
#include "game/localization/TextReplace.h"

namespace parapet {

std::vector<std::string> OsselLocalizedText::FindSuffixes(std::string_view text) {
    // The shortest run from "[" to "]"; like the pattern, "." does not cross a line break.
    std::vector<std::string> found;
    size_t i = 0;
    while ((i = text.find('[', i)) != std::string_view::npos) {
        // Stopping at a line break as well as at "]" keeps a suffix on one line: a "[" that meets
        // the break first is given up, and the search goes on from the next "[".
        const size_t end = text.find_first_of("]\n", i + 1);
        // With neither a "]" nor a break left, no later "[" can be closed either.
        if (end == std::string_view::npos) break;
        if (text[end] == '\n') {
            ++i;
            continue;
        }
        found.emplace_back(text.substr(i, end - i + 1));
        i = end + 1;
    }
    return found;
}

std::string OsselLocalizedText::GetLocalizedValue(std::string_view key, TextValue var1,
                                                  TextValue var2, TextValue var3, TextValue var4,
                                                  TextValue var5) {
    std::string text = LocalizationManager::getLocalizedString(key, var1, var2, var3, var4, var5);
    // Found once, after the values went in: brackets a value brought along count as suffixes.
    const std::vector<std::string> suffixes = FindSuffixes(text);
    if (suffixes.empty()) return text;
    const std::array<TextValue, kTextValueCount> vars = {var1, var2, var3, var4, var5};
    // Identical suffixes are all replaced in the first pass, so the later ones find nothing to
    // replace. The entries are copies and stay valid while text is rewritten.
    for (const std::string& suffix : suffixes)
        ReplaceAll(text, suffix, ParsePluralization(suffix, vars));
    return text;
}

std::string OsselLocalizedText::ParsePluralization(std::string_view suffix,
                                                   std::span<const TextValue> vars) {
    PluralizationSuffix::Result r = PluralizationSuffix::Resolve(suffix, vars);
    switch (r.outcome) {
        case PluralizationSuffix::Outcome::Resolved:
            return std::move(r.form);
        case PluralizationSuffix::Outcome::WrongPartCount:
            Log::Error(FAILED_TO_PARSE_SUFFIX_SUFFIX, " Suffix length: ", r.partCount);
            return {};
        case PluralizationSuffix::Outcome::Malformed:
            break;
    }
    Log::Error(FAILED_TO_PARSE_SUFFIX_SUFFIX);
    return {};
}

ITextTarget* OsselLocalizedText::TextComponent() {
    // After Init a missing label is not searched for again; before it, the search runs on demand.
    if (!textComponent && !init) textComponent = GetComponent<ITextTarget>();
    return textComponent.Get();
}

IRichTextTarget* OsselLocalizedText::RichTextComponent() {
    if (!richTextComponent && !init) richTextComponent = GetComponent<IRichTextTarget>();
    return richTextComponent.Get();
}

void OsselLocalizedText::Init() {
    textComponent = GetComponent<ITextTarget>();
    richTextComponent = GetComponent<IRichTextTarget>();
    init = true;
    // A rich label wins when the object has both kinds.
    isRichText = static_cast<bool>(richTextComponent);
}

void OsselLocalizedText::Start() {
    Init();
    if (updateSelfOnStart) UpdateText();
}

void OsselLocalizedText::UpdateText(TextValue var1, TextValue var2, TextValue var3, TextValue var4,
                                    TextValue var5) {
    std::string value = ApplyTextTransformation(
        GetLocalizedValue(key, var1, var2, var3, var4, var5), textTransformation);
    // isRichText is false until Init has run, so the rich branch needs Start or Init first. A
    // missing label in either branch ends in the warning.
    if (isRichText) {
        if (IRichTextTarget* rich = RichTextComponent()) return rich->SetText(value);
    } else if (ITextTarget* plain = TextComponent()) {
        return plain->SetText(value);
    }
    Log::Warning("OsselLocalizedText on '", gameObject().name(), "' has no text label for '", key,
                 "'");
}

void OsselLocalizedText::Reflect(Fields& f) {
    f("key", key);
    f("updateSelfOnStart", updateSelfOnStart);
    f("textTransformation", textTransformation);
}

}  // namespace parapet
