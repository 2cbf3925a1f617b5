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

std::vector<std::string> SkinDescriptionLines(const SkinSpec& spec, const QString& bitmapFile) {
    std::vector<std::string> lines;
    lines.push_back("bitmap_file=" + bitmapFile.toStdString());
    AddColour(lines, "stack_text_color", spec.stackText);
    AddColour(lines, "entry_zone_text_color", spec.entryText);
    AddColour(lines, "rad_deg_text_color", spec.angleText);
    AddColour(lines, "decimal_text_color", spec.decimalText);
    AddPlace(lines, "stack", spec.stack);
    AddPlace(lines, "entry_zone", spec.entry);
    AddPlace(lines, "quit_zone", spec.quit);
    AddPlace(lines, "rad_deg_zone", spec.angle);
    AddPlace(lines, "decimal_zone", spec.decimal);
    AddPlace(lines, "ontop_zone", spec.onTop);
    AddPlace(lines, "large_stack_zone", spec.largeStack);
    AddPlace(lines, "commands_zone", spec.functions);
    return lines;
}

}  // namespace ostrel::artwork
