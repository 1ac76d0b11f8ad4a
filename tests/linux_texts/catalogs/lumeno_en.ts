<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>Lumeno</name>
    <message>
        <source>Brightness Keys Not Ready</source>
        <translation>Keys taken by another program</translation>
    </message>
    <message>
        <source>Brightness Keys Not Ready</source>
        <comment>GNOME</comment>
        <translation>Keys taken by GNOME Settings Daemon</translation>
    </message>
    <message>
        <source>Brightness Keys Not Ready</source>
        <comment>KDE</comment>
        <translation>Keys taken by PowerDevil</translation>
    </message>
</context>
</TS>
