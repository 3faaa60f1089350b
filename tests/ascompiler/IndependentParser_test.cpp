// The compiled records, wrapped in a one-frame SWF, read back by yaswfp (a
// Debian-packaged SWF parser that checks every action's length field).
#include "ascompiler/ActionCompiler.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray u16(int v)
{
    char b[2];
    qToLittleEndian(quint16(v), b);
    return QByteArray(b, 2);
}

QByteArray u32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

QByteArray movieWith(const QByteArray &actions, int version)
{
    QByteArray doAction = actions + '\0';
    QByteArray body;
    body += '\0';                   // an empty frame rectangle
    body += u16(0x0C00) + u16(1);   // 12 fps, one frame
    body += u16((12 << 6) | 0x3F) + u32(quint32(doAction.size())) + doAction;
    body += u16(1 << 6);            // ShowFrame
    body += u16(0);                 // End
    return QByteArray("FWS") + char(version) + u32(quint32(8 + body.size())) + body;
}

} // namespace

TEST(IndependentParser, AgreesWithTheCompiledRecords)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        GTEST_SKIP() << "no Debian python3";
    struct Case {
        int version;
        const char *script;
        const char *actions; // ";" after each action
    } cases[] = {
        {7, "x = 1; if (x > 0) trace(\"hi\"); function f(a) { return a * 2; }",
         "ConstantPool x,hi;"
         "DefineFunction2 f(a@1) regs=2 SupressSuperFlag|SupressArgumentsFlag|SupressThisFlag 12;"
         "Push RegisterNumber=1;Push Integer=2;Multiply;Return;"
         "Push Constant8=0;Push Integer=1;SetVariable;"
         "Push Constant8=0;GetVariable;Push Integer=0;Greater;Not;If 6;Push Constant8=1;Trace;"},
        {6, "function f(a) { return a + 1; }\n"
            "switch (n) { case 1: getURL(\"u.html\", \"_top\"); break; }\n"
            "for (k in o) { o[k] = f(o[k]); }",
         "ConstantPool a,n,o,k,f;DefineFunction f(a) 16;"
         "Push Constant8=0;GetVariable;Push Integer=1;Add2;Return;"
         "Push Constant8=1;GetVariable;StoreRegister 00;Pop;"
         "Push RegisterNumber=0;Push Integer=1;StrictEquals;If 5;Jump 20;"
         "GetURL u.html _top;Jump 0;"
         "Push Constant8=2;GetVariable;Enumerate2;"
         "StoreRegister 00;Push Null=None;Equals2;If 50;"
         "Push Constant8=3;Push RegisterNumber=0;SetVariable;"
         "Push Constant8=2;GetVariable;Push Constant8=3;GetVariable;"
         "Push Constant8=2;GetVariable;Push Constant8=3;GetVariable;GetMember;"
         "Push Integer=1;Push Constant8=4;CallFunction;SetMember;Jump -64;"},
        {4, "i = 0;\nwhile (i < 3) { i++; }\nmc._x = i * 2.5;",
         "Push String=i;Push String=0;SetVariable;"
         "Push String=i;GetVariable;Push String=3;Less;Not;If 23;"
         "Push String=i;Push String=i;GetVariable;Push String=1;Add;SetVariable;Jump -43;"
         "Push String=mc;Push String=0;Push String=i;GetVariable;Push String=2.5;Multiply;SetProperty;"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        const vantor::ActionCodeResult r = vantor::compileActionScript(QString::fromUtf8(c.script), c.version);
        ASSERT_TRUE(r.ok) << r.errorText.toStdString();
        const QString path = dir.filePath(QStringLiteral("movie.swf"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(movieWith(r.bytes, c.version));
        f.close();
        QProcess p;
        p.start(python, {QStringLiteral(VANTOR_TEST_DATA "/ascompiler/dump_actions.py"), path});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (err.contains(QStringLiteral("No module named")))
            GTEST_SKIP() << "python3-yaswfp is not installed";
        ASSERT_EQ(p.exitCode(), 0) << err.toStdString();
        QString out = QString::fromUtf8(p.readAllStandardOutput());
        out.replace('\n', ';');
        EXPECT_EQ(out.toStdString(), c.actions) << c.script;
    }
}
