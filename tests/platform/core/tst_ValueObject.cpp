/*
 * Fixes the sharing rules of ValueObject's parameter store and the conversion rules of
 * QVariantHelper and QVariantMapWrapper. Copy construction shares one store between objects,
 * assignment copies values into the target's own store, and construction on a model starts from
 * the model's values without writing back to it. Parameters leave through toMap, where prefixed
 * ones are packed as JSON text under "extendParam", and return through loadMap, which unpacks that
 * text. The helper tests check values written through a target pointer, errors thrown as QString,
 * and targets left alone on failure.
 */
#include "platform/core/QVariantHelper.h"
#include "platform/core/QVariantMapWrapper.h"
#include "platform/core/ValueObject.h"

#include <QtTest>

namespace {

// Opens the protected parameter access to the test.
class Probe : public ValueObject
{
public:
    using ValueObject::ValueObject;
    // The constructor below suppresses the implicit default one, and the using-declaration does
    // not inherit it, so it is declared here.
    Probe() = default;
    Probe(Probe &model, int capacity)
        : ValueObject(model, capacity)
    {
    }
    using ValueObject::getKeys;
    using ValueObject::getParam;
    using ValueObject::setParam;
    using ValueObject::removeParam;
    using ValueObject::clearParams;
};

// A record type as the client declares them.
struct Record : public IMapConvertible
{
    QVariantMap toMap() const override { return loaded; }
    void loadMap(const QVariantMap &map) override { loaded = map; ++loads; }
    QVariantMap loaded;
    // Counts the calls of loadMap, so a test can tell an untouched record from one that was
    // reloaded with equal data.
    int loads = 0;
};

// The tests compare the complete message, so it has to match the thrown text character for
// character.
const QString kConversionFailed =
    QStringLiteral("QVariantHelper::innerConvert(const QVariant & value, void * ptr) 转换失败！");

// Turns the QString that convert throws into a return value; an empty result means the conversion
// went through. The target is the caller's own variable, which can then be checked for having kept
// its value. An exception of another type is not caught here.
template<typename T>
QString convertError(const QVariant &value, T *target)
{
    try {
        QVariantHelper::convert(value, target);
    } catch (const QString &error) {
        return error;
    }
    return QString();
}

} // namespace

class tst_ValueObject : public QObject
{
    Q_OBJECT
private slots:
    void copySharesButAssignmentCopiesValues();
    void assignmentKeepsOwnExtraParams();
    void copyKeepsValueType();
    void setParamKeepsEqualValue();
    void emptyKeysAndIdsAreIgnored();
    void mapRoundTrip();
    void emptyExtendParamIsEmptyObject();
    void loadMapTakesIdOnlyWhenPresent();
    void loadMapSkipsBrokenExtendParam();
    void getExtendParams();
    void manyParamsStayShared();
    void squeezeChangesNothingSeen();
    void paramsSharedFromAModel();

    void helperScalars_data();
    void helperScalars();
    void helperErrors();
    void helperMaps();
    void mapWrapperMerges();
};

void tst_ValueObject::copySharesButAssignmentCopiesValues()
{
    ValueObject source;
    source.setName(QStringLiteral("old"));

    // Copy construction makes a second handle on the same parameters, so a write through either
    // object is seen by both.
    ValueObject shared(source);
    shared.setName(QStringLiteral("seen by both"));
    QCOMPARE(source.getName(), QStringLiteral("seen by both"));

    ValueObject assigned;
    // Assignment takes over the values but not the store, so the later setName stays with the
    // assigned object.
    assigned = source;
    assigned.setName(QStringLiteral("own"));
    QCOMPARE(source.getName(), QStringLiteral("seen by both"));
    QCOMPARE(assigned.getName(), QStringLiteral("own"));
}

void tst_ValueObject::assignmentKeepsOwnExtraParams()
{
    Probe source;
    source.setID(QStringLiteral("s1"));
    source.setParam(QStringLiteral("a"), 1);
    Probe target(3);
    target.setParam(QStringLiteral("a"), 0);
    target.setParam(QStringLiteral("b"), 2);

    // Assignment merges: "a" goes from 0 to 1 and the ID becomes "s1", while "b", unknown to the
    // source, keeps its 2.
    target = source;

    QCOMPARE(target.getParam(QStringLiteral("a")), QVariant(1));
    QCOMPARE(target.getParam(QStringLiteral("b")), QVariant(2));
    QCOMPARE(target.getID(), QStringLiteral("s1"));
    // The target was built with type 3. Assignment replaces the type as well, unlike copy(), which
    // leaves it alone.
    QCOMPARE(target.getValueType(), 5u);
}

void tst_ValueObject::copyKeepsValueType()
{
    ValueObject source(1);
    source.setID(QStringLiteral("x"));
    ValueObject target(3);
    target.copy(source);
    QCOMPARE(target.getValueType(), 3u);
    QCOMPARE(target.getID(), QStringLiteral("x"));

    ValueObject self(2);
    self.setID(QStringLiteral("me"));
    ValueObject sharing(self);
    // Source and target read and write one map here. Clearing the target first, or changing the
    // map while walking it, would lose the ID.
    self = sharing; // the same map on both sides
    QCOMPARE(self.getID(), QStringLiteral("me"));
    QCOMPARE(self.toMap().value(QStringLiteral("id")), QVariant(QStringLiteral("me")));
}

void tst_ValueObject::setParamKeepsEqualValue()
{
    Probe object;
    object.setParam(QStringLiteral("n"), QStringLiteral("1"));
    // The text "1" and the number 1 compare equal as QVariants, so the write is skipped and the
    // stored type stays QString. The 2 further down differs and does replace it.
    object.setParam(QStringLiteral("n"), 1);
    QCOMPARE(object.getParam(QStringLiteral("n")).userType(), int(QMetaType::QString));

    object.setParam(QStringLiteral("n"), 2);
    QCOMPARE(object.getParam(QStringLiteral("n")), QVariant(2));
}

void tst_ValueObject::emptyKeysAndIdsAreIgnored()
{
    Probe object;
    object.setID(QStringLiteral("keep"));
    object.setID(QString());
    object.setParam(QString(), 1);
    object.setExtendParam(QString(), 1, QStringLiteral("business"));
    QCOMPARE(object.getID(), QStringLiteral("keep"));
    // Of the four calls just the first leaves a parameter behind; an empty ID or an empty key is
    // dropped without an error.
    QCOMPARE(object.getKeys(), QList<QString>{QStringLiteral("id")});
    QVERIFY(!object.getParam(QStringLiteral("missing")).isValid());
    QCOMPARE(object.getDataStatus(), 0u);
}

void tst_ValueObject::mapRoundTrip()
{
    ValueObject source;
    source.setTempParam(QStringLiteral("state"), 1);
    source.setExtendParam(QStringLiteral("nick"), 5, QStringLiteral("business"));
    source.setName(QStringLiteral("名字"));

    const QVariantMap map = source.toMap();
    // QVariantMap sorts its keys, hence this order. The temporary "state" is left out, and "nick"
    // does not appear at the top level because it has moved into the JSON text.
    QCOMPARE(map.keys(), (QStringList{QStringLiteral("extendParam"), QStringLiteral("showname")}));
    const QJsonObject extend =
        QJsonDocument::fromJson(map.value(QStringLiteral("extendParam")).toString().toUtf8()).object();
    // Inside the JSON the key is prefix, underscore and name: "business" and "nick" give
    // "business_nick".
    QCOMPARE(extend.keys(), QStringList{QStringLiteral("business_nick")});
    QCOMPARE(extend.value(QStringLiteral("business_nick")).toInt(), 5);

    ValueObject loaded;
    loaded.loadMap(map);
    QCOMPARE(loaded.getName(), QStringLiteral("名字"));
    const QVariant nick = loaded.getExtendParam(QStringLiteral("nick"), QStringLiteral("business"));
    // JSON has one number type, so the int 5 returns as a double. Callers should convert it and
    // not rely on the stored type.
    QCOMPARE(nick.userType(), int(QMetaType::Double));
    QCOMPARE(nick.toInt(), 5);
    QVERIFY(!loaded.getTempParam(QStringLiteral("state")).isValid());
    // Loading breaks the packed text up into single parameters and does not keep the text itself
    // as one.
    QVERIFY(!loaded.containsExtendParam(QStringLiteral("extendParam"), QString()));
}

void tst_ValueObject::emptyExtendParamIsEmptyObject()
{
    ValueObject object;
    object.setName(QStringLiteral("plain"));
    object.setTempParam(QStringLiteral("t"), 1);
    // Neither a plain name nor a temporary value belongs in the packed text, but the key is
    // written all the same, with an empty JSON object in exactly this spacing.
    QCOMPARE(object.toMap().value(QStringLiteral("extendParam")).toString(), QStringLiteral("{\n}\n"));
}

void tst_ValueObject::loadMapTakesIdOnlyWhenPresent()
{
    ValueObject object;
    object.setID(QStringLiteral("first"));
    // A map without "id" leaves the present ID as it is; with one, the value is turned into text,
    // so the number 42 becomes "42".
    object.loadMap({{QStringLiteral("showname"), QStringLiteral("n")}});
    QCOMPARE(object.getID(), QStringLiteral("first"));

    object.loadMap({{QStringLiteral("id"), 42}});
    QCOMPARE(object.getID(), QStringLiteral("42"));
    QCOMPARE(object.getName(), QStringLiteral("n")); // loading never clears
}

void tst_ValueObject::loadMapSkipsBrokenExtendParam()
{
    // Empty text, an empty object and JSON that breaks off all add nothing. They must not stop the
    // rest of the map from loading either, which is what "x" shows.
    for (const QString &text : {QString(), QStringLiteral("{}"), QStringLiteral("{\"business_a\":")}) {
        Probe object;
        object.loadMap({{QStringLiteral("extendParam"), text}, {QStringLiteral("x"), 1}});
        QCOMPARE(object.getKeys(), QList<QString>{QStringLiteral("x")});
    }
}

void tst_ValueObject::getExtendParams()
{
    Probe object;
    object.setExtendParam(QStringLiteral("nick"), QStringLiteral("n"), QStringLiteral("business"));
    object.setParam(QStringLiteral("nick2"), QStringLiteral("p"));

    // Asking for a prefix strips it from the returned keys, so "business_nick" comes back as
    // "nick". "nick2" has no such prefix and is left out.
    const QHash<QString, QVariant> business = object.getExtendParams(QStringLiteral("business"));
    QCOMPARE(business.keys(), QList<QString>{QStringLiteral("nick")});
    // An empty prefix matches both parameters, the extended one and the plain one.
    QCOMPARE(object.getExtendParams(QString()).size(), 2);
    QVERIFY(object.containsExtendParam(QStringLiteral("nick2"), QString()));
}

void tst_ValueObject::manyParamsStayShared()
{
    Probe object;
    Probe shared(object); // made before the parameters outgrow their first room
    QStringList keys;
    for (int i = 0; i < 60; ++i)
        keys << QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')); // all of one length
    for (int i = 0; i < keys.size(); ++i)
        object.setParam(keys.at(i), i);
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(shared.getParam(keys.at(i)), QVariant(i));
    // The keys were added in ascending order, so this comparison holds for insertion order and for
    // sorted order alike; it does not tell which of the two getKeys follows.
    QCOMPARE(shared.getKeys(), QList<QString>(keys));

    // Removing through one handle must show through the other. The 30 even-numbered keys go and
    // the 30 odd-numbered ones stay.
    for (int i = 0; i < keys.size(); i += 2)
        shared.removeParam(keys.at(i));
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(object.getParam(keys.at(i)).isValid(), i % 2 == 1);
    // A removed key can be set again, and the other handle sees it. That makes 30 + 1 = 31 keys,
    // the 60 / 2 + 1 checked below.
    object.setParam(keys.at(0), QStringLiteral("back"));
    QCOMPARE(shared.getParam(keys.at(0)), QVariant(QStringLiteral("back")));
    QCOMPARE(object.getKeys().size(), keys.size() / 2 + 1);

    Probe assigned;
    assigned = object;
    // Clearing empties the store for both handles that share it, while the object assigned just
    // before keeps its own 31 values.
    object.clearParams();
    QVERIFY(shared.getKeys().isEmpty());
    QVERIFY(!object.getParam(keys.at(1)).isValid());
    QCOMPARE(assigned.getParam(keys.at(1)), QVariant(1));
    QCOMPARE(assigned.getKeys().size(), keys.size() / 2 + 1);
}

void tst_ValueObject::squeezeChangesNothingSeen()
{
    // A lone object with room to spare: same values, keys and map after.
    Probe lone;
    lone.setID(QStringLiteral("v1"));
    lone.setParam(QStringLiteral("business_tag"), QStringLiteral("x"));
    lone.setParam(QStringLiteral("temp_mark"), 1);
    const QVariantMap map = lone.toMap();
    const QList<QString> keys = lone.getKeys();
    // squeeze() may give up spare room but nothing that can be read. Map, keys and ID were taken
    // beforehand or are known, so any loss shows.
    lone.squeeze();
    QCOMPARE(lone.toMap(), map);
    QCOMPARE(lone.getKeys(), keys);
    QCOMPARE(lone.getID(), QStringLiteral("v1"));
    QCOMPARE(lone.getParam(QStringLiteral("temp_mark")), QVariant(1));
    lone.setParam(QStringLiteral("later"), 2); // it still grows
    QCOMPARE(lone.getParam(QStringLiteral("later")), QVariant(2));
    QVERIFY(lone.getParam(QStringLiteral("missing")).isNull());

    // Objects sharing their parameters go on sharing them.
    Probe shared(lone);
    lone.squeeze();
    shared.squeeze();
    // If squeezing had moved either object to a store of its own, this write would no longer reach
    // the other one.
    shared.setParam(QStringLiteral("both"), 3);
    QCOMPARE(lone.getParam(QStringLiteral("both")), QVariant(3));

    // One made on a model keeps what it reads from the model.
    Probe model;
    model.setParam(QStringLiteral("a"), 1);
    Probe made(model, 12);
    made.setParam(QStringLiteral("b"), 2);
    const QVariantMap madeMap = made.toMap();
    // "a" was never set on this object and is known to it through the model alone, so squeezing
    // must not cut that connection or drop the value.
    made.squeeze();
    QCOMPARE(made.toMap(), madeMap);
    QCOMPARE(made.getParam(QStringLiteral("a")), QVariant(1));
}

void tst_ValueObject::paramsSharedFromAModel()
{
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QString c = QStringLiteral("c");
    Probe model;
    model.setParam(a, 1);
    model.setParam(b, QStringLiteral("x"));
    // Both objects start with the model's a = 1 and b = "x". What one of them sets afterwards must
    // not reach the other: "a" becomes 2 in one and stays 1 in the other.
    Probe made(model, 1);
    Probe other(model, 1);
    made.setParam(b, QStringLiteral("x")); // equal: stays shared
    made.setParam(c, 3);
    other.setParam(a, 2);
    QCOMPARE(made.getParam(a), QVariant(1));
    QCOMPARE(other.getParam(a), QVariant(2));
    QCOMPARE(made.getParam(c), QVariant(3));
    QVERIFY(!other.getParam(c).isValid());

    // The model goes on as before; what it changes now is its own.
    model.setParam(a, 5);
    QCOMPARE(model.getParam(a), QVariant(5));
    QCOMPARE(model.getParam(b), QVariant(QStringLiteral("x")));
    QCOMPARE(made.getParam(a), QVariant(1));
    // An object made after the change starts from the model's present state, a = 5, while the
    // earlier one still reads 1.
    Probe later(model, 1);
    QCOMPARE(later.getParam(a), QVariant(5));

    // Every value once, however the parameters are walked.
    Probe plain;
    plain.setParam(a, 1);
    plain.setParam(b, QStringLiteral("x"));
    plain.setParam(c, 3);
    // One object has its values partly from the model and partly from its own writes, the other
    // had all three set directly. Maps, keys and extended parameters have to agree, with no value
    // missing or listed twice.
    QCOMPARE(made.toMap(), plain.toMap());
    QCOMPARE(made.getKeys().size(), 3);
    QCOMPARE(made.getExtendParams(QString()), plain.getExtendParams(QString()));
    Probe assigned;
    assigned = made;
    QCOMPARE(assigned.toMap(), plain.toMap());

    // The value came from the model, so removal has to hide it in this object without letting the
    // model's value show through again, and without taking anything from the other object.
    made.removeParam(a);
    QVERIFY(!made.getParam(a).isValid());
    QCOMPARE(made.getParam(b), QVariant(QStringLiteral("x")));
    QCOMPARE(other.getParam(b), QVariant(QStringLiteral("x")));
    // Clearing covers the values taken from the model too, not just the object's own "a".
    other.clearParams();
    QVERIFY(other.getKeys().isEmpty());
    QVERIFY(!other.getParam(b).isValid());
}

void tst_ValueObject::helperScalars_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("expectedInt");
    QTest::addColumn<QString>("expectedText");

    // An invalid QVariant is not an error: nothing is written, so the starting values 7 and "keep"
    // set in the test survive.
    QTest::newRow("invalid keeps target") << QVariant() << 7 << QStringLiteral("keep");
    QTest::newRow("int") << QVariant(3) << 3 << QStringLiteral("3");
    QTest::newRow("64-bit") << QVariant(qint64(4)) << 4 << QStringLiteral("4");
    QTest::newRow("double") << QVariant(5.0) << 5 << QStringLiteral("5");
    QTest::newRow("digit text") << QVariant(QStringLiteral("6")) << 6 << QStringLiteral("6");
}

void tst_ValueObject::helperScalars()
{
    QFETCH(QVariant, value);
    QFETCH(int, expectedInt);
    QFETCH(QString, expectedText);

    int number = 7;
    QString text = QStringLiteral("keep");
    QVariantHelper::convert(value, &number);
    // The type of the target pointer decides the conversion: the same value 5.0 becomes the number
    // 5 and the text "5".
    QVariantHelper::convert(value, &text);
    QCOMPARE(number, expectedInt);
    QCOMPARE(text, expectedText);
}

void tst_ValueObject::helperErrors()
{
    int number = 7;
    // There are two kinds of error. A source type the helper does not handle is named in the
    // message; a handled type whose value does not fit the target gives the general text.
    QCOMPARE(convertError(QVariant(true), &number), QStringLiteral("QVariantHelper不支持类型bool的转换"));
    QCOMPARE(convertError(QVariant(QStringLiteral("x")), &number), kConversionFailed);
    QCOMPARE(number, 7);

    // A record expected, a scalar or a list given: an error, the record untouched.
    Record record;
    record.loaded = {{QStringLiteral("k"), 1}};
    const QVariantList notMaps = {QVariant(1), QVariant(qint64(2)), QVariant(1.5),
                                  QVariant(QStringLiteral("text")), QVariant(QVariantList{1})};
    for (const QVariant &value : notMaps)
        QCOMPARE(convertError(value, &record), kConversionFailed);
    QCOMPARE(convertError(QVariant(false), &record), QStringLiteral("QVariantHelper不支持类型bool的转换"));
    QCOMPARE(convertError(QVariant::fromValue(nullptr), &record),
             QStringLiteral("QVariantHelper不支持类型std::nullptr_t的转换")); // a JSON null
    // The counter proves that loadMap was never called; comparing the contents alone would miss a
    // reload with the same data.
    QCOMPARE(record.loads, 0);
    QCOMPARE(record.loaded, (QVariantMap{{QStringLiteral("k"), 1}}));

    QVariantMap map{{QStringLiteral("k"), 1}};
    QCOMPARE(convertError(QVariant(5), &map), kConversionFailed);
    QCOMPARE(map.size(), 1);
}

void tst_ValueObject::helperMaps()
{
    const QVariantMap reply{{QStringLiteral("a"), 1}};

    Record record;
    QVariantHelper::convert(QVariant(reply), &record);
    QCOMPARE(record.loaded, reply);

    QVariantMap map{{QStringLiteral("old"), 0}};
    // Conversion into a map replaces it as a whole, so "old" is gone afterwards.
    // QVariantMapWrapper::loadMap merges instead.
    QVariantHelper::convert(QVariant(reply), &map);
    QCOMPARE(map, reply);

    QVariantList list;
    QVariantHelper::convert(QVariant(QVariantList{1, 2}), &list);
    QCOMPARE(list, (QVariantList{1, 2}));

    QString text = QStringLiteral("keep");
    QCOMPARE(convertError(QVariant(reply), &text), kConversionFailed);
    QCOMPARE(text, QStringLiteral("keep"));
}

void tst_ValueObject::mapWrapperMerges()
{
    QVariantMapWrapper wrapper({{QStringLiteral("a"), 1}, {QStringLiteral("b"), 2}});
    // Loading overwrites "b" (2 becomes 3), adds "c" and keeps "a".
    wrapper.loadMap({{QStringLiteral("b"), 3}, {QStringLiteral("c"), 4}});
    QCOMPARE(wrapper.toMap(),
             (QVariantMap{{QStringLiteral("a"), 1}, {QStringLiteral("b"), 3}, {QStringLiteral("c"), 4}}));
}

QTEST_GUILESS_MAIN(tst_ValueObject)
#include "tst_ValueObject.moc"
