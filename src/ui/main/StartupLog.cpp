#include "ui/main/StartupLog.h"

#include "foundation/VantorError.h"

namespace vantor {

namespace {
const QString CrLf = QStringLiteral("\r\n");
int g_injectedStage = -1;
} // namespace

void StartupLog::Clear()
{
    m_text = QStringLiteral("DLLの読み込み：完了") + CrLf;
}

void StartupLog::Begin(const QString &label)
{
    m_text += label;
}

void StartupLog::End()
{
    m_text += QStringLiteral("完了") + CrLf;
}

QString StartupLog::FailureText(int number, const QString &description) const
{
    return m_text + QStringLiteral("エラー") + CrLf + CrLf + QStringLiteral("Err Number：") + QString::number(number) + CrLf +
           description;
}

void StartupLog::setInjectedFailure(int stage)
{
    g_injectedStage = stage;
}

int StartupLog::injectedFailure()
{
    return g_injectedStage;
}

QString StartupLog::InjectedDescription()
{
    return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
}

void StartupLog::CheckInjected(int stage)
{
    if (stage == g_injectedStage)
        throw VantorError(InjectedNumber, QStringLiteral("frmMain[Form_Load]"), InjectedDescription());
}

} // namespace vantor
