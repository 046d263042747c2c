#pragma once

#include <memory>
#include <vector>

namespace parapet {

class AudioClip;
class Fields;
class Sprite;

// How one world looks and sounds in battle: a picture for each backdrop layer (in the order of
// the backdrop's layers; an empty entry keeps the scene's own) and its battle music.
struct WorldLook {
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<AudioClip> music;
    void Reflect(Fields& f);
};

}  // namespace parapet
