/*
 * Turns the personality test's variables into a choice of line pictures and drives their opacity
 * from one shared ramp. The constructor prepares the ramp; Start stores a column per row in
 * m_picked, makes the pictures visible at zero alpha and sets the ramp going. From then on the
 * frame event updates the ramp, whose values reach OnFadeValue and are written to the background,
 * the glow and the picked lines.
 */
#include "game/ages/vudurir/hand_lines.h"

#include "core/animation/interpolator_object.h"
#include "core/object/scene.h"
#include "core/object/value.h"
#include "game/kit/behaviour_context.h"
#include "game/kit/interpolator_value.h"
#include "render/frame/drawable.h"
#include "render/render_procedures.h"

namespace vt {

namespace {

// The frame's alpha step: Start has already warned about a member of another
// class, so each frame does not again.
void SetAlphaQuietly(TVBaseRef& drawable, float alpha)
{
    WidgetSetAlpha(dynamic_cast<TVDrawable*>(drawable.Resolve()), alpha);
}

}  // namespace

std::optional<std::size_t> TVAIHandLines::ColumnOf(std::uint8_t lineValue)
{
    if (lineValue < 2 || lineValue > 5)
        return std::nullopt;
    // A value of 2 gives column 3 and 5 gives column 0. The range check has to come first: the
    // subtraction is unsigned, so 6 would wrap to a huge index.
    return std::size_t{5} - lineValue;
}

std::optional<TVHandLineTint> TVAIHandLines::TintOf(std::int8_t guideType)
{
    // Wind ("Air"), water, fire.
    constexpr TVHandLineTint kTints[] = {{0.75f, 0.75f, 0.0f}, {0.0f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.0f}};
    // The type is signed, so both ends need checking before it indexes the three tints.
    if (guideType < 0 || guideType > 2)
        return std::nullopt;
    return kTints[guideType];
}

TVAIHandLines::TVAIHandLines(const TVBehaviourContext& context)
    : VudurirBehaviour(context), m_fade(std::make_unique<TVInterpolatorObject>(context.scene.Events(), &context.clock))
{
    SubscribeStart();
    SubscribeStop();
    // A linear ramp of one float from 0 to 1, run once per node load.
    m_fade->SetKinds(0, 0);
    m_fade->Interpolator()->SetRange(0.0, 1.0);
    m_fade->Interpolator()->SetDuration(kFadeMilliseconds);
    m_fade->SetLooping(false);
    m_fade->AddValueHandler<&TVAIHandLines::OnFadeValue>(this);
    Scene().FrameEvent().Add<&TVInterpolatorObject::Update>(m_fade.get());
}

// The fade leaves the frame event by itself as it dies.
TVAIHandLines::~TVAIHandLines() = default;

void TVAIHandLines::BindMembers()
{
    m_testDone = Bind("m_player_personality_testDone_variable");
    m_guideType = Bind("m_player_personality_type");
    for (std::size_t row = 0; row < kRows; ++row)
        m_lineValues[row] = Bind(kRowVariables[row]);
    m_background = Bind("m_handline_background");
    m_glow = Bind("m_handline_glow");
    // The list is flat, row after row, as Line() expects: row 2, column 1 is entry 2 * 4 + 1 = 9.
    m_lines = BindArray2D("m_handline", kRows, kLengths);
    BindUnused({"m_handWidget", "m_waterAmbiance", "m_fireAmbiance", "m_windAmbiance"});
}

void TVAIHandLines::Start()
{
    // Alpha goes to zero before the picture becomes visible, so it cannot appear at full strength
    // ahead of the fade.
    for (TVBaseRef* picture : {m_background.get(), m_glow.get()}) {
        WidgetSetAlpha(As<TVDrawable>(*picture), 0.0f);
        SetVisible(*picture, true);
    }
    if (ReadBool(*m_testDone)) {
        const std::optional<TVHandLineTint> tint = TintOf(GetS8Value(CellOf(*m_guideType)));
        for (std::size_t row = 0; row < kRows; ++row)
            if (std::optional<std::size_t> column = ColumnOf(ReadU8(*m_lineValues[row])))
                m_picked[row] = column;
        for (std::size_t row = 0; row < kRows; ++row) {
            if (!m_picked[row])
                continue;
            auto* line = As<TVDrawable>(Line(row, *m_picked[row]));
            if (tint)
                GeometrySetEmittedBlendColor(line, tint->r, tint->g, tint->b);
            WidgetSetAlpha(line, 0.0f);
            GeometrySetVisibility(line, true);
        }
    }
    // Rewinding first lets a later load run the whole ramp from 0 again.
    m_fade->Rewind();
    m_fade->Start();
}

void TVAIHandLines::OnFadeValue(TVInterpolatorValueKind kind, const void* value)
{
    SetAlphaEverywhere(static_cast<float>(InterpolatorValue(kind, value)));
}

void TVAIHandLines::SetAlphaEverywhere(float alpha) const
{
    SetAlphaQuietly(*m_background, alpha);
    SetAlphaQuietly(*m_glow, alpha);
    // Rows without a pick are skipped, since an empty optional must not be dereferenced.
    for (std::size_t row = 0; row < kRows; ++row)
        if (m_picked[row])
            SetAlphaQuietly(Line(row, *m_picked[row]), alpha);
}

}  // namespace vt
