#!/usr/bin/env python3
"""Writes the XML fuzzer's seed corpus: settings documents of several camera
families as the cameras write them, in UTF-8 (with and without a byte-order
mark), UTF-16LE and UTF-16BE (with marks)."""
import pathlib

HEADER = '<?xml version="1.0"?>\n<!DOCTYPE zyra>\n<ZYRA version="2">\n'
FOOTER = '</ZYRA>'


def vendor(name, camera, attributes=None):
    body = f'<{name}>\n{camera}'
    if attributes is None:
        body += f'\n</{name}>\n'
    else:
        body += f'<Acquisition {attributes}>\n</Acquisition>\n</{name}>\n'
    return HEADER + body + FOOTER


def camera_id(identifier):
    return f'<Camera CameraID="{identifier}"></Camera>\n'


DOCUMENTS = {
    'demonstration': vendor('MorvaneCorporationDemonstration', camera_id('Demo1')),
    'andor': vendor('AndorTechnology', camera_id('0'),
                    'ADChannel="0" BaselineClamp="1" EMGainCurrent="10" Temperature="-70.0" '
                    'Exposure="0.010000" AccumulatedCycleTime="0.100000"'),
    'pvcam': vendor('RoperScientificIncPVCAM', camera_id('PM1394Cam00'),
                    'TriggerMode="0" ReadoutPort="1" SpeedEntry="0" Gain="2" Temperature="-25.0" '
                    'Exposure="0.050000"'),
    'qimaging': vendor('QImagingQCam', camera_id('1'),
                       'ADOffset="10" CoolerOn="1" EMGain="3" NormalizedGain="1000000" ReadoutSpeed="0" '
                       'TriggerMode="0"'),
    'scimeasure': vendor('SciMeasure_RedShirtImaging', '<Camera CameraID="0"></Camera>\n',
                         'AccumulationCount="1" Gain="2" Offset0="100" Temperature="-30.00" Trigger="0"'),
    'hamamatsu': vendor('HamamatsuDCAM', camera_id('0'),
                        'TriggerMode="1" TriggerPolarity="2" Gain="3" Temperature="-20.00"'),
    'dvc': vendor('DVCCompany', camera_id('DVC1412'),
                  'Gain="1.000000" Offset="0.000000" Exposure="0.100000" BinningX="1" BinningY="1" Trigger="0"'),
    'pco-camera': vendor('CookePCOCamera', camera_id('0'),
                         'ADCOperation="1" Exposure="0.010000" Temperature="-12.000" TriggerMode="0"'),
    'pco-pixelfly': vendor('CookePCOPixelFly', camera_id('0'),
                           'DoubleShutter="0" ExposureMode="1" Exposure="0.020000"'),
    'spectral': vendor('SpectralInstrumentsPDCI',
                       '<Camera BinFile="C:\\SI\\camera.bin" SetFile="C:\\SI\\camera.set" '
                       'StrFile="C:\\SI\\camera.str" BaudRate="57600"></Camera>\n',
                       'ADCOffset1="100" Exposure="1.000" Temperature="-90.00" ReadoutSpeed="2"'),
    'spectral-g4': vendor('SpectralInstrumentsPDCIG4', '<Camera BaudRate="115200"></Camera>\n',
                          'Mode="1" Exposure="0.500"'),
    'markup': HEADER.replace('\n', '\r\n') +
              '<!-- saved by hand -->\r\n<QImagingQCam>\r\n<Camera CameraID=\'&#x41;&#66;&amp;&mu;\'></Camera>\r\n'
              '<Acquisition\tTriggerMode="0"EMGain="2"><![CDATA[ raw <text> ]]] ]]>text &lt;&subscript_two;&superscript_minus;'
              '</Acquisition>\r\n</QImagingQCam>\r\n' + FOOTER,
    # Tokens at the length limits of the tokeniser's buffer.
    'limits': vendor('MorvaneCorporationDemonstration',
                     '<Camera CameraID="' + 'i' * 3071 + '"><![CDATA[' + 'c' * 3071 + ']]>' + 't' * 3072 +
                     '</Camera>\n'),
}

ENCODINGS = {
    'utf8': ('utf-8', b''),
    'utf8-bom': ('utf-8', b'\xef\xbb\xbf'),
    'utf16le-bom': ('utf-16-le', b'\xff\xfe'),
    'utf16be-bom': ('utf-16-be', b'\xfe\xff'),
}

out = pathlib.Path(__file__).resolve().parent / 'corpus' / 'xml'
out.mkdir(parents=True, exist_ok=True)
for name, text in DOCUMENTS.items():
    for suffix, (codec, mark) in ENCODINGS.items():
        (out / f'{name}-{suffix}.xml').write_bytes(mark + text.encode(codec))
