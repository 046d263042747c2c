#pragma once

#include <string>

namespace parapet {

class Fields;

// One entry of the localization table: its key and one text per language column. A column left
// empty has no translation; every column but English then falls back to English.
struct LocalizedData {
    std::string Key;
    std::string text_en;
    std::string text_ru;
    std::string text_de;
    std::string text_fr;
    std::string text_es;
    std::string text_it;
    std::string text_pt;
    std::string text_ja;
    std::string text_zh;
    std::string text_ko;
    std::string text_ar;
    std::string text_hi;

    void Reflect(Fields& f);
};

}  // namespace parapet
