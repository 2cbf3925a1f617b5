#include "skin_description.h"

namespace ostrel::artwork {

namespace {

void AddColour(std::vector<std::string>& lines, const std::string& key, QColor colour) {
    lines.push_back(key + "_R=" + std::to_string(colour.red()));
    lines.push_back(key + "_G=" + std::to_string(colour.green()));
    lines.push_back(key + "_B=" + std::to_string(colour.blue()));
}

void AddPlace(std::vector<std::string>& lines, const std::string& key, QPoint place) {
    lines.push_back(key + "_x=" + std::to_string(place.x()));
    lines.push_back(key + "_y=" + std::to_string(place.y()));
}

}  // namespace

std::vector<std::string> SkinDescriptionLines(const SkinDesign& design, const QString& bitmapFile) {
    std::vector<std::string> lines;
    lines.push_back("bitmap_file=" + bitmapFile.toStdString());
    AddColour(lines, "stack_text_color", design.stackText);
    AddColour(lines, "entry_zone_text_color", design.entryText);
    AddColour(lines, "rad_deg_text_color", design.angleText);
    AddColour(lines, "decimal_text_color", design.decimalText);
    AddPlace(lines, "stack", design.stack);
    AddPlace(lines, "entry_zone", design.entry);
    AddPlace(lines, "quit_zone", design.quit);
    AddPlace(lines, "rad_deg_zone", design.angle);
    AddPlace(lines, "decimal_zone", design.decimal);
    AddPlace(lines, "ontop_zone", design.onTop);
    AddPlace(lines, "large_stack_zone", design.largeStack);
    AddPlace(lines, "commands_zone", design.functions);
    return lines;
}

}  // namespace ostrel::artwork
