<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Lumeno</name>
    <message>
        <source>Brightness Keys Not Ready</source>
        <translation>Tasten von einem anderen Programm belegt</translation>
    </message>
    <message>
        <source>Brightness Keys Not Ready</source>
        <comment>KDE</comment>
        <translation>Tasten von PowerDevil belegt</translation>
    </message>
</context>
</TS>
