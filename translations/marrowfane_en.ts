<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>mf::TidyRun</name>
    <message numerus="yes">
        <source>%n error(s)</source>
        <translation>
            <numerusform>%n error</numerusform>
            <numerusform>%n errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warning(s)</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mf::BatchCommand</name>
    <message numerus="yes">
        <source>%n tidy process(es)</source>
        <translation>
            <numerusform>%n tidy process</numerusform>
            <numerusform>%n tidy processes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mf::BatchFileReport</name>
    <message numerus="yes">
        <source>%n warning(s)</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mf::BatchReport</name>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mf::BatchWindow</name>
    <message numerus="yes">
        <source>%n File(s) processed</source>
        <translation>
            <numerusform>%n File processed</numerusform>
            <numerusform>%n Files processed</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>mf::ChangesModel</name>
    <message numerus="yes">
        <source>Tidy changes %n line(s), </source>
        <translation>
            <numerusform>Tidy changes %n line, </numerusform>
            <numerusform>Tidy changes %n lines, </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>adds %n line(s) and </source>
        <translation>
            <numerusform>adds %n line and </numerusform>
            <numerusform>adds %n lines and </numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>removes %n line(s).</source>
        <translation>
            <numerusform>removes %n line.</numerusform>
            <numerusform>removes %n lines.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>… %n unchanged line(s)</source>
        <translation>
            <numerusform>… %n unchanged line</numerusform>
            <numerusform>… %n unchanged lines</numerusform>
        </translation>
    </message>
</context>
</TS>
