#include "tests/support/RecordingEngine.h"

#include <cassert>
#include <cstdio>

RecordingEngine* RecordingEngine::current = nullptr;

namespace {

RecordingEngine& Engine() {
    assert(RecordingEngine::current != nullptr);
    return *RecordingEngine::current;
}

std::string Quoted(const char* text) {
    return text == nullptr ? std::string("NULL") : std::string("\"").append(text).append("\"");
}

std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

template <typename... Args>
void Log(const char* name, const Args&... args) {
    std::string line = name;
    line += '(';
    bool first = true;
    ((line += (first ? "" : ", "), line += args, first = false), ...);
    line += ')';
    Engine().calls.push_back(line);
}

std::string N(int64_t value) {
    return std::to_string(value);
}

uint32_t NewHandle() {
    return Engine().nextHandle++;
}

void RegProcedure(int32_t slot, EngineProcedure proc) {
    Log("RegProcedure", N(slot));
    if (slot >= 0 && slot < 3) {
        Engine().registered[slot] = proc;
    }
}
void PleaseNoLogo() {
    Log("PleaseNoLogo");
}
void SetEngineInitParametrs(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                            int32_t g, int32_t h) {
    Log("SetEngineInitParametrs", N(a), N(b), N(c), N(d), N(e), N(f), N(g), N(h));
}
uint8_t StartEngine() {
    Log("StartEngine");
    return 1;
}
void QuitEngine() {
    Log("QuitEngine");
    Engine().quitRequested = true;
}
uint32_t LoadTextureFromFile(const char* file, int32_t flags, int32_t transparent) {
    Log("LoadTextureFromFile", Quoted(file), N(flags), N(transparent));
    return NewHandle();
}
uint32_t LoadFontFromFile(const char* file) {
    Log("LoadFontFromFile", Quoted(file));
    return NewHandle();
}
uint32_t AddTimer(int32_t interval, EngineProcedure proc) {
    Log("AddTimer", N(interval));
    Engine().timers.push_back({interval, proc, true});
    return RecordingEngine::TimerHandleBase + static_cast<uint32_t>(Engine().timers.size() - 1);
}
void EnableTimer(uint32_t timer) {
    Log("EnableTimer", N(timer));
    Engine().TimerOf(timer).enabled = true;
}
void DisableTimer(uint32_t timer) {
    Log("DisableTimer", N(timer));
    Engine().TimerOf(timer).enabled = false;
}
void SetTimerInterval(uint32_t timer, int32_t interval) {
    Log("SetTimerInterval", N(timer), N(interval));
    Engine().TimerOf(timer).interval = interval;
}
void Begin2D() {
    Log("Begin2D");
}
void End2D() {
    Log("End2D");
}
void DrawTexture2D_Simple(uint32_t t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t p6,
                          int32_t p7) {
    Log("DrawTexture2D_Simple", N(t), N(x), N(y), N(w), N(h), N(p6), N(p7));
}
void DrawSprite2D_Simple(uint32_t t, int32_t x, int32_t y, int32_t w, int32_t h, int32_t across,
                         int32_t down, int32_t frame, uint8_t mirror, int32_t p10) {
    Log("DrawSprite2D_Simple", N(t), N(x), N(y), N(w), N(h), N(across), N(down), N(frame),
        N(mirror), N(p10));
}
void DrawText2D(uint32_t font, int32_t x, int32_t y, const char* text, uint32_t colour,
                int32_t alpha, double scale) {
    Log("DrawText2D", N(font), N(x), N(y), Quoted(text), N(colour), N(alpha), Number(scale));
}
uint8_t DirectSoundInit() {
    Log("DirectSoundInit");
    return 1;
}
uint32_t LoadSample(const char* file, int32_t p2, int32_t p3) {
    Log("LoadSample", Quoted(file), N(p2), N(p3));
    return NewHandle();
}
void PlaySample(uint32_t sample) {
    Log("PlaySample", N(sample));
}
void PlayMusic(const char* file, int32_t loop) {
    Log("PlayMusic", Quoted(file), N(loop));
}
void StopMusic() {
    Log("StopMusic");
}
uint8_t IsKeyPressed(int32_t key) {
    Log("IsKeyPressed", N(key));
    return Engine().keysDown.count(key) ? 1 : 0;
}
uint8_t IsLeftMouseButtonPressed() {
    Log("IsLeftMouseButtonPressed");
    return Engine().leftButton ? 1 : 0;
}
uint8_t IsRightMouseButtonPressed() {
    Log("IsRightMouseButtonPressed");
    return Engine().rightButton ? 1 : 0;
}
void GetMousePos(int32_t* point) {
    Log("GetMousePos");
    point[0] = Engine().mouseX;
    point[1] = Engine().mouseY;
}

}  // namespace

RecordingEngine::RecordingEngine() {
    assert(current == nullptr && "one recording engine at a time");
    current = this;
    EngineBinding = EngineEntryPoints{};
    EngineBinding.RegProcedure = RegProcedure;
    EngineBinding.PleaseNoLogo = PleaseNoLogo;
    EngineBinding.SetEngineInitParametrs = SetEngineInitParametrs;
    EngineBinding.StartEngine = StartEngine;
    EngineBinding.QuitEngine = QuitEngine;
    EngineBinding.LoadTextureFromFile = LoadTextureFromFile;
    EngineBinding.LoadFontFromFile = LoadFontFromFile;
    EngineBinding.AddTimer = AddTimer;
    EngineBinding.EnableTimer = EnableTimer;
    EngineBinding.DisableTimer = DisableTimer;
    EngineBinding.SetTimerInterval = SetTimerInterval;
    EngineBinding.Begin2D = Begin2D;
    EngineBinding.End2D = End2D;
    EngineBinding.DrawTexture2D_Simple = DrawTexture2D_Simple;
    EngineBinding.DrawSprite2D_Simple = DrawSprite2D_Simple;
    EngineBinding.DrawText2D = DrawText2D;
    EngineBinding.DirectSoundInit = DirectSoundInit;
    EngineBinding.LoadSample = LoadSample;
    EngineBinding.PlaySample = PlaySample;
    EngineBinding.PlayMusic = PlayMusic;
    EngineBinding.StopMusic = StopMusic;
    EngineBinding.IsKeyPressed = IsKeyPressed;
    EngineBinding.IsLeftMouseButtonPressed = IsLeftMouseButtonPressed;
    EngineBinding.IsRightMouseButtonPressed = IsRightMouseButtonPressed;
    EngineBinding.GetMousePos = GetMousePos;
}

RecordingEngine::~RecordingEngine() {
    EngineBinding = EngineEntryPoints{};
    current = nullptr;
}

std::vector<std::string> RecordingEngine::CallsNamed(
    std::initializer_list<std::string> names) const {
    std::vector<std::string> selected;
    for (const std::string& line : calls) {
        std::string name = line.substr(0, line.find('('));
        for (const std::string& wanted : names) {
            if (name == wanted) {
                selected.push_back(line);
            }
        }
    }
    return selected;
}

RecordingEngine::Timer& RecordingEngine::TimerOf(uint32_t handle) {
    size_t index = handle - TimerHandleBase;
    assert(index < timers.size() && "a timer handle the engine never gave out");
    return timers[index];
}
