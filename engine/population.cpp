// Counting live cells on the graphics card. With the snapshot drawn at one
// texel per pixel through the alpha test, exactly the live cells make
// fragments, and an occlusion query counts the fragments that pass.
#include "engine/population.h"

#include "engine/glentry.h"
#include "engine/home.h"
#include "ground/state.h"
#include "engine/world.h"

#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The query entry points, from GL 1.5 or from the extension.
struct QueryFunctions {
    PFNGLGENQUERIESPROC genQueries = nullptr;
    PFNGLBEGINQUERYPROC beginQuery = nullptr;
    PFNGLENDQUERYPROC endQuery = nullptr;
    PFNGLGETQUERYIVPROC getQueryiv = nullptr;
    PFNGLGETQUERYOBJECTUIVPROC getQueryObjectuiv = nullptr;
};

QueryFunctions query;
GLuint queryName = 0;  // countLiveCells' query object, made on first use

// The query the step draws its counted quad within, and what it counted.
struct StepCount {
    GLuint query = 0;   // made with queryName
    bool counting = false;  // between beginStepCount and endStepCount
    bool holds = false;     // the snapshot is as the counting step left it
    int width = 0;      // the world's size when it counted
    int height = 0;
};
PopulationCounting counting = PopulationCounting::stepCounts;
StepCount stepCount;
bool stepsUncounted = false;  // leaveStepsUncounted's flag

bool loadQueryFunctions() {
    // glXGetProcAddress gives an address for any name, so the version or
    // the extension string decides which names are real.
    const char* suffix = nullptr;
    if (glVersionAtLeast(1, 5))
        suffix = "";
    else if (glHasExtension("GL_ARB_occlusion_query"))
        suffix = "ARB";
    else
        return false;
    query.genQueries = lookUpGlFunction<PFNGLGENQUERIESPROC>("glGenQueries", suffix);
    query.beginQuery = lookUpGlFunction<PFNGLBEGINQUERYPROC>("glBeginQuery", suffix);
    query.endQuery = lookUpGlFunction<PFNGLENDQUERYPROC>("glEndQuery", suffix);
    query.getQueryiv = lookUpGlFunction<PFNGLGETQUERYIVPROC>("glGetQueryiv", suffix);
    query.getQueryObjectuiv = lookUpGlFunction<PFNGLGETQUERYOBJECTUIVPROC>("glGetQueryObjectuiv", suffix);
    if (!query.genQueries || !query.beginQuery || !query.endQuery || !query.getQueryiv ||
        !query.getQueryObjectuiv)
        return false;
    // An implementation may offer the query with a counter of 0 bits; one
    // narrower than 32 could wrap on the largest worlds.
    GLint bits = 0;
    query.getQueryiv(GL_SAMPLES_PASSED, GL_QUERY_COUNTER_BITS, &bits);
    if (bits < 32)
        return false;
    query.genQueries(1, &queryName);
    query.genQueries(1, &stepCount.query);
    return true;
}

void useSnapshotFilter(GLenum filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
}

// The snapshot over the world at one texel per pixel, cut into tiles that
// fit the viewport, each drawn at the origin: fragments outside the
// viewport would be clipped and go uncounted.
void drawSnapshotTiles() {
    const int w = state.worldWidth;
    const int h = state.worldHeight;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int tileWidth = viewport[2] > 0 ? viewport[2] : 1;
    const int tileHeight = viewport[3] > 0 ? viewport[3] : 1;
    glBegin(GL_QUADS);
    for (int y = 0; y < h; y += tileHeight)
        for (int x = 0; x < w; x += tileWidth)
            addSnapshotQuads({0, 0, tileWidth, tileHeight}, -x, -y, false);
    glEnd();
}

std::int64_t countByQuery() {
    GLint drawBuffer = GL_BACK;
    GLint filter = GL_NEAREST;
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    bindSnapshot();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    enterWorld(WorldAccess::draw);  // nothing is written; the world's home has every pixel
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    useSnapshotFilter(GL_NEAREST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_ALPHA_TEST);
    query.beginQuery(GL_SAMPLES_PASSED, queryName);
    drawSnapshotTiles();
    query.endQuery(GL_SAMPLES_PASSED);
    glDisable(GL_ALPHA_TEST);
    useSnapshotFilter(GLenum(filter));  // the view's both filters are one
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    leaveWorld();
    glDrawBuffer(GLenum(drawBuffer));
    GLuint passed = 0;
    query.getQueryObjectuiv(queryName, GL_QUERY_RESULT, &passed);
    return passed;
}

}  // namespace

CellCounter cellCounter() {
    static const CellCounter counter =
        loadQueryFunctions() ? CellCounter::occlusionQuery : CellCounter::readBack;
    return counter;
}

std::int64_t countLiveCells() {
    if (cellCounter() == CellCounter::occlusionQuery)
        return countByQuery();
    return countLiveCellsByReadBack();
}

// World pixel (x, y) shows texel (x * tw / W, y * th / H) with nearest
// sampling, which is every texel once when the snapshot has the world's
// size (it lags behind only until the first step after a world size change).
std::int64_t countLiveCellsByReadBack() {
    static std::vector<GLubyte> texels;  // grows to the largest snapshot, then stays
    bindSnapshot();
    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    if (tw <= 0 || th <= 0)
        return 0;
    texels.resize(std::size_t(tw) * std::size_t(th));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    const std::int64_t w = state.worldWidth, h = state.worldHeight;
    std::int64_t live = 0;
    for (std::int64_t y = 0; y < h; ++y) {
        const GLubyte* row = &texels[std::size_t((2 * y + 1) * th / (2 * h)) * std::size_t(tw)];
        for (std::int64_t x = 0; x < w; ++x)
            live += row[(2 * x + 1) * tw / (2 * w)] != 0;
    }
    return live;
}

// Every step counts: the overlay shows the count, and the population graph
// records it whether it shows or not.
void beginStepCount() {
    stepCount.holds = false;
    if (stepsUncounted || counting != PopulationCounting::stepCounts ||
        cellCounter() != CellCounter::occlusionQuery)
        return;
    query.beginQuery(GL_SAMPLES_PASSED, stepCount.query);
    stepCount.counting = true;
}

void endStepCount() {
    if (!stepCount.counting)
        return;
    query.endQuery(GL_SAMPLES_PASSED);
    stepCount.counting = false;
    stepCount.holds = true;
    stepCount.width = state.worldWidth;
    stepCount.height = state.worldHeight;
}

void leaveStepsUncounted(bool uncounted) {
    stepsUncounted = uncounted;
}

void forgetStepCount() {
    stepCount.holds = false;
}

bool stepCountHolds() {
    return stepCount.holds && stepCount.width == state.worldWidth &&
           stepCount.height == state.worldHeight;
}

std::int64_t shownPopulation() {
    if (counting == PopulationCounting::none)
        return 0;
    if (counting == PopulationCounting::ownPass || !stepCountHolds())
        return countLiveCells();
    GLuint passed = 0;
    query.getQueryObjectuiv(stepCount.query, GL_QUERY_RESULT, &passed);
    return passed;
}

void choosePopulationCounting(PopulationCounting chosen) {
    counting = chosen;
}
