/*
 * Reads a panorama sound from its XML element and saves and restores its on flag. Read returns the
 * source path with the sound so that the caller can key its map by it. Only on_ goes into a save
 * record.
 */
#include "States/PanoSound.h"

#include "Game/Definition/XmlNumber.h"
#include "Include/common/XmlSer.h"

#include <algorithm>

namespace State {

std::pair<std::string, PanoSound> PanoSound::Read(const XmlDom::Element& element) {
    std::string src = XmlDom::RequiredAttr(element, "src");
    PanoSound sound;
    sound.pitch_ = XmlNumber::RequiredFloat(element, "pitch");
    sound.course_ = XmlNumber::RequiredFloat(element, "course");
    sound.max_ = std::clamp(XmlNumber::Float(element, "max", "1.0"), 0.0f, 1.0f);
    // min is not checked against max. A min above max makes the sound louder when the view looks
    // away from it.
    sound.min_ = std::clamp(XmlNumber::Float(element, "min", "0.1"), 0.0f, 1.0f);
    sound.on_ = XmlDom::Attr(element, "on", "yes") == "yes";
    return {std::move(src), sound};
}

void PanoSound::SaveXml(xs::OArchive& archive) {
    archive& xs::nvp("on", on_);
}

void PanoSound::LoadXml(xs::IArchive& archive) {
    archive& xs::nvp("on", on_);
}

} // namespace State
