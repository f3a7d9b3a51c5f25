/*
 * Writes a preset archive by building the "qz_Preset" information element from the target's
 * information. It hands that element, together with every program of the target in order, to the
 * zip library writer and returns that writer's result code.
 */
#include "files/presets/PresetFileWriter.h"
#include "files/zip/ZipLibraryFileWriter.h"

#include "data/PresetData.h"

namespace x40893_file
{
std::unique_ptr<juce::XmlElement> PresetFileWriter::createPresetInformationXml (const x40893_data::PresetInformation& info)
{
    auto root = std::make_unique<juce::XmlElement> ("qz_Preset");
    auto add = [&root] (const char* tag, const juce::String& text)
    {
        // An explicit text child, so an empty value is written as an opening and a closing tag.
        root->createNewChildElement (tag)->addChildElement (juce::XmlElement::createTextElement (text));
    };

    add ("DataID", info.DataID);
    add ("Name", info.Name);
    add ("Author", info.Author);
    // The numeric fields are written as decimal text, like every other field a text child.
    add ("Version", juce::String (info.Version));
    add ("NumOfProg", juce::String (info.NumOfProg));
    add ("Date", info.Date);
    add ("Prefix", info.Prefix);
    add ("Copyright", info.Copyright);
    return root;
}

int PresetFileWriter::write (const juce::File& file)
{
    ZipLibraryFileWriter writer;
    writer.addPresetInformationMember (ZipLibraryFileWriter::presetInformationName,
                                       *createPresetInformationXml (target->information));
    // The programs are added in their stored order, which is the order a reader fills them back
    // in.
    for (auto& program : target->programs)
        writer.addProgram (program);
    return writer.writeLibraryFile (file);
}
} // namespace x40893_file
