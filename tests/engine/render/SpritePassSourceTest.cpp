#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/SpritePass.h"
#include "engine/render/SpriteQuadSource.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// A source of one quad that notes when the pass asks for it.
class NotingSource final : public SpriteQuadSource {
public:
    NotingSource(int order, int id, std::vector<int>& log) : order(order), id(id), log(&log) {}
    int QuadSortingLayer() const override { return 0; }
    int QuadSortingOrder() const override { return order; }
    int QuadCreationId() const override { return id; }
    size_t QuadCapacity() const override { return 1; }
    TextureFile* QuadTexture() const override { return nullptr; }
    size_t WriteQuads(const SpriteQuadView&, SpriteBatch::Vertex*) const override {
        log->push_back(id);
        return 1;
    }

private:
    int order;
    int id;
    std::vector<int>* log;
};

class SpritePassSourceTest : public test::EngineFixture {
protected:
    // The sources' ids in the order the pass lays them out.
    std::vector<int> LaidOut() {
        log.clear();
        pass.Prepare(*camera, {}, ++frame);
        return log;
    }
    NotingSource* Make(int order, int id) {
        made.push_back(std::make_unique<NotingSource>(order, id, log));
        return made.back().get();
    }

    SpritePass pass;
    Camera* camera = Create("Main")->AddComponent<Camera>();
    std::vector<int> log;
    std::vector<std::unique_ptr<NotingSource>> made;
    int frame = 0;
};

// Sources come and go in any order, from the middle or the end, twice or once too often: the
// pass keeps each once and lays them out by order, then creation.
TEST_F(SpritePassSourceTest, SourcesLeaveAndComeBackInAnyOrder) {
    NotingSource* a = Make(2, 1);
    NotingSource* b = Make(0, 2);
    NotingSource* c = Make(1, 3);
    NotingSource* d = Make(1, 4);
    NotingSource* e = Make(-1, 5);
    for (NotingSource* s : {a, b, c, d, e}) pass.AddSource(s);
    pass.AddSource(c);  // already there
    EXPECT_EQ(pass.sourceCount(), 5u);
    EXPECT_EQ(LaidOut(), (std::vector<int>{5, 2, 3, 4, 1}));

    pass.RemoveSource(c);  // from the middle
    pass.RemoveSource(c);  // gone already
    pass.RemoveSource(a);
    EXPECT_EQ(pass.sourceCount(), 3u);
    EXPECT_EQ(LaidOut(), (std::vector<int>{5, 2, 4}));

    pass.AddSource(a);
    pass.RemoveSource(e);
    pass.AddSource(c);
    EXPECT_EQ(pass.sourceCount(), 4u);
    EXPECT_EQ(LaidOut(), (std::vector<int>{2, 3, 4, 1}));

    // A copy of a kept source is not in the pass until it is added.
    NotingSource copy(*d);
    pass.RemoveSource(&copy);
    EXPECT_EQ(pass.sourceCount(), 4u);
    pass.AddSource(&copy);
    EXPECT_EQ(pass.sourceCount(), 5u);
    pass.RemoveSource(&copy);
    for (NotingSource* s : {a, b, c, d}) pass.RemoveSource(s);
    EXPECT_EQ(pass.sourceCount(), 0u);
    EXPECT_TRUE(LaidOut().empty());
}

}  // namespace
}  // namespace parapet
